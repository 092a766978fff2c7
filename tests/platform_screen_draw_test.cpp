// Drawing on the modelled graphics screen: lines with off-screen ends, boxes, points, paths
// and the flood fill with its bounded work space.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "platform/failure.h"
#include "platform/screen.h"
#include "support/machine_failures.h"

namespace zf {
namespace {

using test::expectFailure;

using Point = std::pair<int, int>;

// Collects every on-screen pixel that is not colour 0. Colour 0 counts as unlit, so a shape drawn
// in it would be missing from the set; the line test therefore draws in colour 2.
std::set<Point> litPixels(const Screen& s) {
  std::set<Point> lit;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (s.pointColour(x, y) != 0) {
        lit.insert({x, y});
      }
    }
  }
  return lit;
}

// Counts in the raw pixel array instead of through pointColour, so a test can check the two views
// of the screen against each other.
int countColour(const Screen& s, int colour) {
  const auto& p = s.pixels();
  return static_cast<int>(std::count(p.begin(), p.end(), colour));
}

// Each test gets a newly built screen, already in graphics mode. Within one test the cases share
// that screen, which is why the loops that count pixels clear it first.
class Drawing : public ::testing::Test {
 protected:
  void SetUp() override { s.enterGraphicsMode(); }
  Screen s;
};

// Each end is moved by limiting x and y separately, not by cutting the line where it crosses the
// edge. From (-10,-10) to (330,210) the exact line would enter the top edge near x = 5, but the
// expected start is (0,0).
TEST_F(Drawing, LinesStepOnePixelAlongTheLongerAxisWithEndsMovedOntoTheScreen) {
  const struct {
    const char* name;
    int x1, y1, x2, y2;
    Point from, to;  // the ends after moving onto the screen
  } cases[] = {
      {"horizontal", 10, 10, 20, 10, {10, 10}, {20, 10}},
      {"horizontal backwards", 20, 10, 10, 10, {20, 10}, {10, 10}},
      {"vertical", 5, 50, 5, 40, {5, 50}, {5, 40}},
      {"diagonal", 0, 0, 5, 5, {0, 0}, {5, 5}},
      {"shallow", 0, 0, 10, 3, {0, 0}, {10, 3}},
      {"steep", 100, 100, 97, 180, {100, 100}, {97, 180}},
      {"a single point", 7, 7, 7, 7, {7, 7}, {7, 7}},
      {"left end off the screen", -50, 100, 50, 100, {0, 100}, {50, 100}},
      {"both ends beyond the right edge", 400, -10, 500, 300, {319, 0}, {319, 199}},
      {"corner to corner from outside", -10, -10, 330, 210, {0, 0}, {319, 199}},
      {"the game's ground line", 0, 183, 314, 183, {0, 183}, {314, 183}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.clearScreen();
    s.drawLine(c.x1, c.y1, c.x2, c.y2, 2);
    const std::set<Point> lit = litPixels(s);
    const int dx = std::abs(c.to.first - c.from.first), dy = std::abs(c.to.second - c.from.second);
    // A line has one pixel for each step along its longer axis plus the first: the steep case
    // spans 3 columns and 80 rows and so has 81 pixels.
    EXPECT_EQ(static_cast<int>(lit.size()), std::max(dx, dy) + 1);
    EXPECT_TRUE(lit.count(c.from));
    EXPECT_TRUE(lit.count(c.to));
    EXPECT_EQ(countColour(s, 2), static_cast<int>(lit.size()));
    // One pixel in every column (or row) of the longer axis, each within half a pixel of
    // the exact line.
    for (const auto& [x, y] : lit) {
      // The fraction of the way from the first end, measured along the longer axis; the inner test
      // avoids dividing by zero for a single point. In the shallow case x = 5 gives 0.5 and an
      // exact y of 1.5, so row 1 or 2 passes, and the 1e-9 below absorbs rounding.
      const double t = dx >= dy ? (dx ? double(std::abs(x - c.from.first)) / dx : 0)
                                : double(std::abs(y - c.from.second)) / dy;
      const double exactX = c.from.first + t * (c.to.first - c.from.first);
      const double exactY = c.from.second + t * (c.to.second - c.from.second);
      EXPECT_LE(std::abs(x - exactX), 0.5 + 1e-9) << x << "," << y;
      EXPECT_LE(std::abs(y - exactY), 0.5 + 1e-9) << x << "," << y;
    }
    // The last point keeps the end as it was asked for, not as moved onto the screen: (330,210)
    // stays so although drawing stopped at (319,199).
    EXPECT_EQ(s.lastPointX(), c.x2);
    EXPECT_EQ(s.lastPointY(), c.y2);
    EXPECT_EQ(s.drawingColour(), 2);
  }
}

TEST_F(Drawing, BoxOutlineAndFilledBox) {
  s.drawBox(30, 20, 10, 40);  // corners in any order, colour 3 by default
  // The box covers 10..30 by 20..40, 21 pixels each way. The top and bottom rows count in full and
  // the sides without their corners, giving 80.
  EXPECT_EQ(countColour(s, 3), 2 * 21 + 2 * 19);
  EXPECT_EQ(s.pointColour(10, 20), 3);
  EXPECT_EQ(s.pointColour(30, 40), 3);
  EXPECT_EQ(s.pointColour(20, 30), 0);
  EXPECT_EQ(s.lastPointX(), 10);
  EXPECT_EQ(s.lastPointY(), 40);

  s.clearScreen();
  s.fillBox(-5, 3, 3, -5, 1);
  EXPECT_EQ(countColour(s, 1), 16) << "the part on the screen, x and y 0..3";
  EXPECT_EQ(s.pointColour(3, 3), 1);
  EXPECT_EQ(s.drawingColour(), 1);
  EXPECT_EQ(s.lastPointX(), 3);
  EXPECT_EQ(s.lastPointY(), -5);
}

TEST_F(Drawing, PointsOffTheScreenChangeNothingButMoveTheLastPoint) {
  const struct {
    int x, y;
    bool on;
  } cases[] = {{0, 0, true},   {319, 199, true}, {-1, 0, false},    {320, 5, false},
               {5, -1, false}, {5, 200, false},  {-300, 999, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    s.clearScreen();
    s.plot(c.x, c.y, 2);
    EXPECT_EQ(countColour(s, 2), c.on ? 1 : 0);
    // Off the screen pointColour gives -1, which keeps such a point distinct from an unlit one of
    // colour 0.
    EXPECT_EQ(s.pointColour(c.x, c.y), c.on ? 2 : -1);
    EXPECT_EQ(s.lastPointX(), c.x);
    EXPECT_EQ(s.lastPointY(), c.y);
    EXPECT_EQ(s.drawingColour(), 2);
    s.unplot(c.x, c.y);
    EXPECT_EQ(countColour(s, 2), 0);
    EXPECT_EQ(s.drawingColour(), 0);
  }
}

TEST_F(Drawing, PathsDrawFromTheLastPoint) {
  // From (100,100) the moves go to (100,99), (101,99) and (101,100), and the starting pixel is
  // painted as well. The third path shows that capitals, blanks and semicolons make no difference.
  const struct {
    const char* path;
    int startColour;  // what the four pixels held before
    int colour;       // what they hold after
  } cases[] = {
      {"c3u1r1d1", 0, 3},
      {"c0u1r1d1", 3, 0},
      {"C2; U 1 r1 ;D1", 0, 2},
      {"u1r1d1", 0, 1},  // the drawing colour left by the plot below
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    s.clearScreen();
    // The fill comes before the plot because both change the drawing colour and the last point;
    // the path has to start from what the plot leaves, colour 1 at (100,100).
    s.fillBox(100, 99, 101, 100, c.startColour);
    s.plot(100, 100, 1);
    s.drawPath(c.path);
    for (const Point& p : {Point{100, 100}, Point{100, 99}, Point{101, 99}, Point{101, 100}}) {
      EXPECT_EQ(s.pointColour(p.first, p.second), c.colour) << p.first << "," << p.second;
    }
    // Proves that nothing else was touched: 64000 - 4 pixels stay at colour 0, or all 64000 when
    // the path itself draws in 0.
    EXPECT_EQ(countColour(s, 0), kScreenWidth * kScreenHeight - (c.colour ? 4 : 0));
    EXPECT_EQ(s.lastPointX(), 101);
    EXPECT_EQ(s.lastPointY(), 100);
    EXPECT_EQ(s.drawingColour(), c.colour);
  }
}

TEST_F(Drawing, PathsMayLeaveTheScreenAndComeBack) {
  s.plot(318, 5, 3);
  s.drawPath("r10d5");
  // The path's position is not held to the screen: 318 + 10 gives column 328, and the downward
  // step starts from there.
  EXPECT_EQ(s.lastPointX(), 328);
  EXPECT_EQ(s.lastPointY(), 10);
  EXPECT_EQ(s.pointColour(319, 5), 3);
  EXPECT_EQ(s.pointColour(319, 10), 3) << "the segment off the edge runs along it";
}

TEST_F(Drawing, BadPathsAndColoursAreIllegal) {
  const struct {
    const char* name;
    std::function<void(Screen&)> call;
  } cases[] = {
      {"unknown command", [](Screen& s) { s.drawPath("x5"); }},
      {"a command without its number", [](Screen& s) { s.drawPath("u"); }},
      {"path colour 4", [](Screen& s) { s.drawPath("c4"); }},
      {"a step beyond 16 bits", [](Screen& s) { s.drawPath("u40000"); }},
      {"plot colour 4", [](Screen& s) { s.plot(1, 1, 4); }},
      {"line colour -1", [](Screen& s) { s.drawLine(1, 1, 2, 2, -1); }},
      {"box colour 9", [](Screen& s) { s.drawBox(1, 1, 2, 2, 9); }},
      {"fill colour 4", [](Screen& s) { s.fillBox(1, 1, 2, 2, 4); }},
      {"paint colour 5", [](Screen& s) { s.floodFill(1, 1, 5, 3); }},
      {"border colour -2", [](Screen& s) { s.floodFill(1, 1, 1, -2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectFailure(failure::kIllegalFunctionCall, [&] { c.call(s); });
  }
}

TEST_F(Drawing, FloodFillStopsAtTheBorderColour) {
  s.drawBox(10, 10, 30, 30, 3);
  s.drawBox(15, 15, 25, 25, 2);  // an inner ring in the paint colour does not stop the fill
  s.plot(50, 50, 1);
  s.floodFill(12, 12, 2, 3);
  for (int y = 11; y <= 29; ++y) {
    for (int x = 11; x <= 29; ++x) {
      ASSERT_EQ(s.pointColour(x, y), 2) << x << "," << y;
    }
  }
  // The outline of a box 21 pixels square: 4 * 21 less the 4 corners counted twice.
  EXPECT_EQ(countColour(s, 3), 80) << "the border stays";
  EXPECT_EQ(s.pointColour(9, 9), 0) << "nothing outside";
  EXPECT_EQ(s.pointColour(50, 50), 1);
  EXPECT_EQ(s.lastPointX(), 12);
  EXPECT_EQ(s.lastPointY(), 12);
  EXPECT_EQ(s.drawingColour(), 2);
}

TEST_F(Drawing, FloodFillPaintsOverOtherColoursAndStepsOnlyUpDownLeftRight) {
  // A diagonal line is a wall for steps up, down, left and right.
  s.drawLine(0, 0, 199, 199, 1);
  s.drawBox(150, 10, 160, 20, 3);  // not the border colour: painted over
  s.floodFill(300, 10, 2, 1);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // The fill starts right of the diagonal, so only x > y is painted. A fill that also stepped
      // diagonally would slip between two wall pixels and reach the other side.
      const int want = x == y ? 1 : (x > y ? 2 : 0);
      ASSERT_EQ(s.pointColour(x, y), want) << x << "," << y;
    }
  }
}

TEST_F(Drawing, FloodFillFromTheBorderColourOrOffTheScreenPaintsNothing) {
  s.drawBox(10, 10, 30, 30, 3);
  // Taken after the box is drawn, so that only the three fills could change it. They paint
  // nothing, yet each still moves the last point.
  const auto version = s.version();
  s.floodFill(10, 20, 1, 3);
  s.floodFill(-1, 20, 1, 3);
  s.floodFill(5, 200, 1, 3);
  EXPECT_EQ(countColour(s, 1), 0);
  EXPECT_EQ(s.version(), version);
  EXPECT_EQ(s.lastPointY(), 200);
}

TEST_F(Drawing, FloodFillOfTheMarginAroundTwoPanels) {
  s.drawBox(0, 90, 319, 199, 3);
  s.drawBox(10, 100, 150, 190, 3);
  s.drawBox(170, 100, 309, 190, 3);
  s.floodFill(1, 91, 2, 3);
  EXPECT_EQ(s.pointColour(160, 150), 2);
  EXPECT_EQ(s.pointColour(5, 195), 2);
  EXPECT_EQ(s.pointColour(80, 150), 0);
  EXPECT_EQ(s.pointColour(250, 150), 0);
  EXPECT_EQ(s.pointColour(160, 50), 0);
  // Inside the outer border lie 318 by 108 pixels; taking away the panels with their borders, 141
  // by 91 and 140 by 91, leaves 8773.
  EXPECT_EQ(countColour(s, 2), 318 * 108 - 141 * 91 - 140 * 91);
}

TEST_F(Drawing, FloodFillOfTheWholeScreen) {
  // No pixel has the border colour, so only the screen's edges stop the fill.
  s.floodFill(160, 100, 1, 3);
  EXPECT_EQ(countColour(s, 1), kScreenWidth * kScreenHeight);
}

TEST_F(Drawing, FloodFillRunsOutOfMemoryOnAFineHatch) {
  // Every second row is a comb of single-pixel gaps: the runs still to visit pile up far
  // beyond the work space.
  for (int y = 2; y < kScreenHeight; y += 2) {
    for (int x = 0; x < kScreenWidth; x += 2) {
      s.plot(x, y, 1);
    }
  }
  // The start lies on a blank row, as a start on a hatch pixel would paint nothing. Each comb row
  // leaves 160 gaps in its odd columns, every one a separate run.
  expectFailure(failure::kOutOfMemory, [&] { s.floodFill(1, 1, 2, 1); });
}

}  // namespace
}  // namespace zf
