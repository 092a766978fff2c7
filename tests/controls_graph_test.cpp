// The week-end profit graph: its frame, the tallies and dots, the counted profit and its bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/graph.h"
#include "support/screen_cells.h"
#include "support/test_host.h"

namespace zf {
namespace {

using test::cells;

class Graph : public ::testing::Test {
 protected:
  Graph() {
    const char* labels[7] = {
        "", "Your price", "Units Sold", "Rufs bought", "Cost per Ruf", "Advertising", "Profit"};
    for (int k = 1; k <= 6; ++k) {
      s.figureLabel[k] = labels[k];
    }
    for (int co = 1; co <= 2; ++co) {
      s.unitFactor(co) = 1;
      s.price(co) = 40;
      s.realProfit(co) = 555;  // left from the award; the graph counts afresh
    }
  }
  void setWeek(int co, int price, int units, int rufs, int cost, int advertising) {
    s.price(co) = static_cast<Int>(price);
    s.unitsSold(co) = static_cast<Int>(units);
    s.rufsBought(co) = static_cast<Int>(rufs);
    s.costPerRuf(co) = static_cast<Int>(cost);
    s.advertising(co) = static_cast<Int>(advertising);
  }
  int point(int x, int y) { return rig.m.screen.pointColour(x, y); }

  test::Rig rig;
  State& s = rig.g.s;
};

TEST_F(Graph, AWeekWithSalesRufsAndAdvertisingIsCountedOff) {
  setWeek(1, 12, 5, 3, 4, 7);  // 60 - 12 - 7 = 41
  setWeek(2, 40, 0, 0, 0, 0);
  profitGraph(rig.g);
  EXPECT_EQ(s.realProfit(1), 41);
  EXPECT_EQ(s.realProfit(2), 0);
  EXPECT_EQ(cells(rig.m.screen, 23, 2, 16), "Profit: 41      ");
  EXPECT_EQ(cells(rig.m.screen, 23, 22, 16), "Profit: 0       ");
  EXPECT_EQ(cells(rig.m.screen, 2, 3, 6), "Profit");
  EXPECT_EQ(cells(rig.m.screen, 2, 23, 6), "Profit");

  // Five units and three Rufs as 2 x 2 tally marks, four pixels apart from y 166 up.
  for (const int y : {166, 162, 158, 154, 150}) {
    EXPECT_EQ(point(76, y), 3) << y;
    EXPECT_EQ(point(77, y - 1), 3) << y;
  }
  EXPECT_EQ(point(76, 146), 0);
  for (const int y : {166, 162, 158}) {
    EXPECT_EQ(point(67, y), 3) << y;
  }
  EXPECT_EQ(point(67, 154), 0);
  // Every dot has been counted off.
  EXPECT_EQ(point(78, 166), 0);
  EXPECT_EQ(point(89, 150), 0);
  EXPECT_EQ(point(66, 166), 0);
  EXPECT_EQ(point(59, 166), 0);
  // The bar rose to 60 (y 140) in colour 1 and was wiped down to 41 (y 150) in colour 0.
  EXPECT_EQ(point(72, 140), 1);
  EXPECT_EQ(point(72, 145), 0);
  EXPECT_EQ(point(74, 150), 0);
  EXPECT_EQ(point(70, 151), 1);
  EXPECT_EQ(point(72, 170), 1);
  EXPECT_EQ(point(72, 139), 0);
  // Company 2's bar stays empty.
  EXPECT_EQ(point(232, 169), 0);
  EXPECT_EQ(point(229, 170), 3);
}

TEST_F(Graph, AnEmptyWeekDrawsOnlyTheFramesAndCountsNothing) {
  profitGraph(rig.g);
  const Screen& screen = rig.m.screen;
  ASSERT_TRUE(screen.graphicsMode());
  EXPECT_EQ(s.realProfit(1), 0);
  EXPECT_EQ(s.realProfit(2), 0);
  EXPECT_EQ(cells(screen, 23, 2, 16), "Profit: 0       ");
  EXPECT_EQ(cells(screen, 23, 22, 16), "Profit: 0       ");

  // Frames in colour 3, the margin filled with colour 2, the panels left black.
  for (int p : {0, 160}) {
    SCOPED_TRACE(p);
    EXPECT_EQ(point(p + 69, 8), 3);
    EXPECT_EQ(point(p + 75, 170), 3);
    EXPECT_EQ(point(p + 7, 100), 3);
    EXPECT_EQ(point(p + 144, 188), 3);
    EXPECT_EQ(point(p + 8, 172), 3);
    EXPECT_EQ(point(p + 72, 100), 0);
    EXPECT_EQ(point(p + 100, 100), 0);
    EXPECT_EQ(point(p + 76, 166), 0);
    EXPECT_EQ(point(p + 3, 100), 2);
  }
  EXPECT_EQ(point(0, 0), 3);
  EXPECT_EQ(point(314, 192), 3);
  EXPECT_EQ(point(152, 100), 2);
  EXPECT_EQ(point(1, 91), 2);
  EXPECT_EQ(point(316, 100), 0);

  // Six captions at 800 Hz and no counting tone.
  int captions = 0;
  for (const ToneSpan& t : rig.host.timeline()) {
    if (t.frequency != 0) {
      EXPECT_EQ(t.frequency, 800);
      ++captions;
    }
  }
  EXPECT_EQ(captions, 6);
  EXPECT_FALSE(rig.m.speaker.foreground());
}

TEST_F(Graph, TheCountingToneFollowsTheProfitBeforeEachDot) {
  setWeek(1, 3, 1, 1, 2, 0);  // takings 3, then Ruf costs 2
  setWeek(2, 1, 0, 0, 0, 0);
  profitGraph(rig.g);
  std::string tones;
  for (const ToneSpan& t : rig.host.timeline()) {
    if (t.frequency != 0 && t.frequency != 800) {
      tones += std::to_string(t.frequency) + " ";
    }
  }
  // Tally notes are n60 (1976 Hz); counting tones are 3000 + profit / 2, halves rounded up.
  EXPECT_EQ(tones, "1976 3000 3001 3001 1976 3002 3001 ");
  EXPECT_EQ(s.realProfit(1), 1);
}

TEST_F(Graph, AHeavyLossHoldsItsToneAtTheLowestTheSpeakerMakes) {
  setWeek(1, 0, 0, 100, 60, 0);  // a loss of 6000
  setWeek(2, 0, 0, 0, 0, 0);
  ASSERT_NO_THROW(profitGraph(rig.g));
  EXPECT_EQ(s.realProfit(1), -6000);
  int lowest = 0;
  for (const ToneSpan& t : rig.host.timeline()) {
    if (t.frequency != 0) {
      EXPECT_GE(t.frequency, 37);
      if (t.frequency == 37) {
        ++lowest;
      }
    }
  }
  // At -5926 and -5927 the tone comes to 37 Hz by itself; from -5928 down to -5999 it
  // would lie under it and is held there.
  EXPECT_EQ(lowest, 2 + 72);
  EXPECT_EQ(cells(rig.m.screen, 23, 2, 16), "Profit:-6000    ");
}

struct EdgeCase {
  const char* name;
  int price, units, rufs, cost;
  int profit;
  struct Pixel {
    int x, y, colour;
  };
  std::vector<Pixel> pixels;
};

TEST_F(Graph, FiguresBeyondTheFramesDrawWhereTheirCoordinatesFall) {
  const EdgeCase cases[] = {
      // A loss draws its level lines below the bar frame in colour 0: they cut the base line,
      // the panel frame and the outer frame under the bar, down to the bottom edge.
      {"a loss of 70",
       1,
       0,
       1,
       70,
       -70,
       {{72, 170, 3},
        {72, 171, 0},
        {72, 172, 0},
        {68, 172, 3},
        {74, 172, 0},
        {75, 172, 3},
        {72, 188, 0},
        {72, 192, 0},
        {72, 199, 0},
        {80, 192, 3}}},
      // The 42nd unit's mark lies above the panel frame, in the margin, and its takings dot
      // is counted off there; the 43rd and on lie above the screen, where their strokes are
      // moved to the top edge.
      {"44 units",
       1,
       44,
       0,
       0,
       44,
       {{76, 2, 3}, {77, 1, 3}, {77, 2, 3}, {76, 6, 3}, {75, 2, 2}, {78, 2, 0}, {79, 2, 2}}},
      // A price of 68 or more runs the takings dots past the panel's right side; counting
      // them off leaves a hole in the frame and in the margin beyond it.
      {"a price of 70",
       70,
       1,
       0,
       0,
       70,
       {{144, 166, 0}, {144, 165, 3}, {144, 167, 3}, {147, 166, 0}, {147, 165, 2}, {148, 166, 2}}},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::Rig fresh;
    State& st = fresh.g.s;
    for (int k = 1; k <= 6; ++k) {
      st.figureLabel[k] = s.figureLabel[k];
    }
    for (int co = 1; co <= 2; ++co) {
      st.unitFactor(co) = 1;
    }
    st.price(1) = static_cast<Int>(c.price);
    st.unitsSold(1) = static_cast<Int>(c.units);
    st.rufsBought(1) = static_cast<Int>(c.rufs);
    st.costPerRuf(1) = static_cast<Int>(c.cost);
    ASSERT_NO_THROW(profitGraph(fresh.g));
    EXPECT_EQ(st.realProfit(1), c.profit);
    for (const EdgeCase::Pixel& p : c.pixels) {
      EXPECT_EQ(fresh.m.screen.pointColour(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
  }
}

TEST_F(Graph, TheFigureLinePrintsEachCompanysCaptionOverSixteenBlanks) {
  rig.m.screen.enterGraphicsMode();
  s.advertising(1) = 12345;
  s.advertising(2) = 7;
  showFigureLine(rig.g, 5, kAdvertising);
  EXPECT_EQ(cells(rig.m.screen, 23, 2, 19), "Advertising: 12345 ");
  s.unitsSold(1) = 3;
  showFigureLine(rig.g, 2, kUnitsSold);
  // The sixteen blanks do not reach the end of a longer caption.
  EXPECT_EQ(cells(rig.m.screen, 23, 2, 20), "Units Sold: 3   45  ");
  EXPECT_EQ(cells(rig.m.screen, 23, 22, 17), "Units Sold: 0    ");
}

}  // namespace
}  // namespace zf
