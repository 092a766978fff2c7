// The status displays: the cash lines on row 24, the stock grid marks, Hyam Mighty's slide.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "frame/status.h"
#include "support/images.h"
#include "support/test_host.h"

namespace zf {
namespace {

using test::solidImage;

// Checks what the status routines leave on the screen, in single pixels and in text rows, and
// counts the tones of the slide. The rig enters graphics mode and fills in the mark strings and
// the sprite by hand, without running the set-up. The tests that go through a case table build a
// new rig for each case, so that their checks for blank places are not upset by an earlier case.
struct StatusRig : test::Rig {
  StatusRig() {
    m.screen.enterGraphicsMode();
    // In these strings c picks the colour, and u, r and d draw up, right and down by the number of
    // pixels given. Element 0 is a filler, as marks count from 1.
    const char* marks[6] = {"", "c3", "c3u1", "c3u1r1d1", "c0u1r1d1", "c3u1r1d1"};
    for (int j = 1; j <= 5; ++j) {
      g.s.markDraw[j] = marks[j];
    }
    // A solid sprite makes his edges testable; a blank one would change no pixel under XOR.
    g.s.hyamSprite = solidImage(63, 21, 1);
  }
  int pixel(int x, int y) const { return m.screen.pointColour(x, y); }
  int tonesOf(int frequency) const {
    int n = 0;
    for (const ToneSpan& t : host.timeline()) {
      n += t.frequency == frequency ? 1 : 0;
    }
    return n;
  }
};

// ---------------------------------------------------------------------------------------
// The cash line

struct CashCase {
  const char* name;
  int co;
  Int cash;
  int column;
  const char* shown;  // what row 24 holds from `column` on
};

// The number has a sign place before it and a blank after it, then come three blanks, and the line
// is cut after column 39. From column 27, "Cash 12345" ends in column 36, which leaves room for
// three of the four blanks.
const CashCase kCashCases[] = {
    {"company 1 at the start", 1, 1200, 6, "Cash 1200    "},
    {"a negative figure puts its sign right after the word", 1, -5, 6, "Cash-5    "},
    {"zero has a blank in the sign place", 1, 0, 6, "Cash 0    "},
    {"company 2 at the start", 2, 1200, 27, "Cash 1200    "},
    {"company 2 with five digits", 2, 12345, 27, "Cash 12345   "},
    {"company 2 at -10000", 2, -10000, 27, "Cash-10000   "},
    {"company 2 at the lowest cash", 2, -32768, 27, "Cash-32768   "},
};

TEST(ShowCash, PrintsTheLineAtRow24) {
  for (const CashCase& c : kCashCases) {
    SCOPED_TRACE(c.name);
    StatusRig rig;
    rig.g.s.cash(c.co) = c.cash;
    showCash(rig.g, c.co);
    const std::string expected = c.shown;
    const std::string row = rig.textRow(24);
    // The line is cut before column 40: column 40 itself stays blank.
    const std::string wanted = expected.substr(0, static_cast<std::size_t>(40 - c.column));
    EXPECT_EQ(row.substr(static_cast<std::size_t>(c.column - 1), wanted.size()), wanted);
    EXPECT_EQ(row.substr(0, static_cast<std::size_t>(c.column - 1)),
              std::string(static_cast<std::size_t>(c.column - 1), ' '));
    EXPECT_EQ(row[39], ' ');
  }
}

// Five digits on company 2's line reach column 40, which on row 24 would scroll the field up.
TEST(ShowCash, FiveDigitsNeverScrollTheField) {
  for (const Int cash : {Int{-10000}, Int{12345}}) {
    SCOPED_TRACE(cash);
    StatusRig rig;
    rig.m.screen.plot(100, 100, 3);
    rig.m.screen.locate(23, 1);
    rig.m.screen.printItems({"row 23 stays"});
    showCash(rig.g, 1);
    rig.g.s.cash(2) = cash;
    showCash(rig.g, 2);

    EXPECT_EQ(rig.pixel(100, 100), 3);
    // A scroll would lift the picture by one text row, 8 pixels, and bring the point to y = 92.
    EXPECT_EQ(rig.pixel(100, 92), 0);
    EXPECT_EQ(rig.textRow(23).substr(0, 12), "row 23 stays");
    EXPECT_EQ(rig.textRow(24).substr(5, 9), "Cash 0   ");
    EXPECT_EQ(rig.m.screen.cursorRow(), 24);
    EXPECT_EQ(rig.m.screen.cursorColumn(), 40);
  }
}

TEST(ShowCash, ThreeBlanksWipeALongerFigure) {
  StatusRig rig;
  rig.g.s.cash(2) = -12345;
  showCash(rig.g, 2);
  // "Cash-12345" is ten characters long. "Cash 7" with the number's own blank and three more is
  // ten as well, so it just covers the old figure.
  rig.g.s.cash(2) = 7;
  showCash(rig.g, 2);
  EXPECT_EQ(rig.textRow(24).substr(26), "Cash 7        ");
}

// ---------------------------------------------------------------------------------------
// The stock grids

struct SlotCase {
  int n;
  bool drawn;
  int x, y;  // company 1's point of the mark, for xOffset 0
};

// Columns hold six slots, 3 pixels apart both ways: x = 25 + 3 * ((n - 1) / 6) and y = 47 - 3 *
// ((n - 1) % 6). Slot 59 gives 25 + 27 = 52 and 47 - 12 = 35.
const SlotCase kSlotCases[] = {
    {0, false, 0, 0},   {1, true, 25, 47},  {6, true, 25, 32},
    {7, true, 28, 47},  {12, true, 28, 32}, {55, true, 52, 47},
    {59, true, 52, 35}, {60, false, 0, 0},  {-1, false, 0, 0},
};

TEST(StockMark, SlotsFillColumnsFromTheBottomAndMirrorForCompany2) {
  for (const SlotCase& c : kSlotCases) {
    for (const int co : {1, 2}) {
      for (const int xOffset : {0, 71}) {
        SCOPED_TRACE("slot " + std::to_string(c.n) + " company " + std::to_string(co) + " offset " +
                     std::to_string(xOffset));
        StatusRig rig;
        const auto before = rig.m.screen.version();
        stockMark(rig.g, co, c.n, xOffset, 1);
        if (!c.drawn) {
          // An unchanged version shows that nothing was drawn anywhere, which a look at single
          // pixels could not.
          EXPECT_EQ(rig.m.screen.version(), before);
          continue;
        }
        // The offset is added before the mirroring: slot 1 at offset 71 is x = 96, which becomes
        // 324 - 96 = 228 for company 2.
        const int x = co == 1 ? c.x + xOffset : 324 - (c.x + xOffset);
        EXPECT_EQ(rig.pixel(x, c.y), 3);
        EXPECT_EQ(rig.pixel(x, c.y - 1), 0);
        EXPECT_EQ(rig.pixel(x + 1, c.y), 0);
        EXPECT_EQ(rig.pixel(x - 1, c.y), 0);
      }
    }
  }
}

TEST(StockMark, MarksHaveTheirShapesAndMark4ErasesThem) {
  StatusRig rig;
  stockMark(rig.g, 1, 1, 0, 2);  // an upright stroke at (25, 47)
  EXPECT_EQ(rig.pixel(25, 47), 3);
  EXPECT_EQ(rig.pixel(25, 46), 3);
  EXPECT_EQ(rig.pixel(26, 46), 0);
  stockMark(rig.g, 1, 2, 0, 3);  // a square at (25, 44)
  for (const auto& [x, y] : {std::pair{25, 44}, {25, 43}, {26, 43}, {26, 44}}) {
    EXPECT_EQ(rig.pixel(x, y), 3);
  }
  // Mark 4 follows the path of mark 3 in colour 0, so it has to go to the same slot to erase it.
  stockMark(rig.g, 1, 2, 0, 4);
  for (const auto& [x, y] : {std::pair{25, 44}, {25, 43}, {26, 43}, {26, 44}}) {
    EXPECT_EQ(rig.pixel(x, y), 0);
  }
  // Company 2's square grows to the right of its mirrored point as well.
  stockMark(rig.g, 2, 1, 71, 5);
  EXPECT_EQ(rig.pixel(228, 47), 3);
  EXPECT_EQ(rig.pixel(229, 46), 3);
}

// ---------------------------------------------------------------------------------------
// Hyam Mighty's slide

struct SlideCase {
  const char* name;
  int x0, x1, step;
  int endX;   // where he stands afterwards
  int tones;  // passes of the loop, one tone each
};

// He moves by step as long as that does not take him past x1: 2 to 9 by 2 makes passes at 2, 4, 6
// and 8, so four tones, and he stays at 8.
const SlideCase kSlideCases[] = {
    {"to the right, ending exactly", 2, 30, 2, 30, 15},
    {"to the right, the end never hit", 2, 9, 2, 8, 4},
    {"to the left, the end never hit", 30, 21, -2, 22, 5},
    {"in place: one flicker", 40, 40, 2, 40, 1},
};

TEST(SlideHyam, StopsAtTheLastStepBeforeTheEnd) {
  for (const SlideCase& c : kSlideCases) {
    SCOPED_TRACE(c.name);
    StatusRig rig;
    // The slide starts by erasing him with XOR, so he must already stand at x0; on an empty spot
    // that first XOR would draw him instead.
    rig.m.screen.putImage(c.x0, 100, rig.g.s.hyamSprite, PutAction::Xor);
    slideHyam(rig.g, c.x0, c.x1, c.step, 100);
    EXPECT_EQ(rig.pixel(c.endX, 110), 1);
    EXPECT_EQ(rig.pixel(c.endX + 62, 120), 1);
    // The sprite covers endX to endX + 62, so a lit pixel just outside would be a remnant of
    // another step.
    EXPECT_EQ(rig.pixel(c.endX - 1, 110), 0);
    EXPECT_EQ(rig.pixel(c.endX + 63, 110), 0);
    EXPECT_EQ(rig.tonesOf(45), c.tones);
  }
}

// The first pass erases and redraws him where he stands before he moves.
TEST(SlideHyam, FirstPassFlickersInPlace) {
  StatusRig rig;
  rig.m.screen.putImage(50, 100, rig.g.s.hyamSprite, PutAction::Xor);
  const auto before = rig.m.screen.version();
  slideHyam(rig.g, 50, 50, 2, 100);
  // Erasing and redrawing make at least two changes; the pixel alone would look the same had
  // nothing happened.
  EXPECT_GE(rig.m.screen.version(), before + 2);
  EXPECT_EQ(rig.pixel(50, 100), 1);
}

// The sign of step decides which side is beyond the end: 10 is past 5 going right, and 5 is past
// 10 going left. The loop then makes no pass, not even the flicker in place.
TEST(SlideHyam, StartBeyondTheEndDrawsNothing) {
  StatusRig rig;
  const auto before = rig.m.screen.version();
  slideHyam(rig.g, 10, 5, 2, 100);
  slideHyam(rig.g, 5, 10, -2, 100);
  EXPECT_EQ(rig.m.screen.version(), before);
  EXPECT_EQ(rig.tonesOf(45), 0);
}

}  // namespace
}  // namespace zf
