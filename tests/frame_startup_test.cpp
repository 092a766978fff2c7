// The start-up: the set-up tables and images, the order of the start-up's steps, and a whole
// first week of a new Beginner game run pass by pass on the headless host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/startup.h"
#include "frame/tick_loop.h"
#include "startup/tables.h"
#include "support/test_host.h"

namespace zf {
namespace {

// Compares what the set-up leaves in the State and on the screen with written-out values, then
// plays a scripted new game. This fixture stops after the tuning constants and the tables, run in
// that order. NewBeginnerGame below goes through the whole start-up, after which tickPass can be
// called pass by pass until the week ends. Both fixtures bind s to the State inside their own rig,
// so rig has to be declared before s.
class SetUpTables : public ::testing::Test {
 protected:
  SetUpTables() {
    setTuningConstants(rig.g);
    setUpTables(rig.g);
  }
  test::Rig rig;
  State& s = rig.g.s;
};

TEST_F(SetUpTables, BothCompaniesStartAlike) {
  for (int co = 1; co <= 2; ++co) {
    SCOPED_TRACE(co);
    // Element 0 is a filler, as the rows count from 1; row 6 therefore expects 1200. A row added
    // to kFigureRows without a value here would be expected to be 0.
    const Int expected[kFigureRows + 1] = {0, 40, 0, 0, 0, 0, 1200, 0, 0, 50, 0, 30, 0, 0, 1};
    for (int r = 1; r <= kFigureRows; ++r) {
      EXPECT_EQ(s.figure[co][r], expected[r]) << kFigureRowNames[r];
    }
    EXPECT_EQ(s.quality[co], 2.0f);
    EXPECT_EQ(s.rufQuality[co], 2);
    EXPECT_EQ(s.pieceFrame[co], 1);
    EXPECT_EQ(s.moveStep[co], 6);
    EXPECT_EQ(s.movePeriod[co], 20) << "the tuning constants come first";
  }
  EXPECT_EQ(s.co, 3) << "the set-up's company loop runs past the last company";
}

TEST_F(SetUpTables, TablesAndTexts) {
  EXPECT_EQ(s.rufSellerX[1], 29);
  EXPECT_EQ(s.rufSellerX[6], 269);
  EXPECT_EQ(s.rufSellerQuality[6], 3);
  EXPECT_EQ(s.groundLineY[8], 64);
  EXPECT_EQ(s.spotX[2], 305);
  EXPECT_EQ(s.targetX[2], 137);
  EXPECT_EQ(s.targetY[1], 74);
  EXPECT_EQ(s.qualityValue[3], 85);
  EXPECT_EQ(s.storeLineX[2], 188);
  EXPECT_EQ(s.figureLabel[4], "Cost per Ruf");
  EXPECT_EQ(s.figureLabel[5], "Advertising");
  EXPECT_EQ(s.newsEvent[3], "Clear sky. No Zinger Storms next week.");
  EXPECT_EQ(s.rating[5], "Super");
  EXPECT_EQ(s.markDraw[4], "c0u1r1d1");
  // This has to stop the test on failure, since substr(88) below would throw on a text shorter
  // than 88 characters.
  ASSERT_EQ(s.titleTune.size(), 94u) << "47 notes of two digits";
  EXPECT_EQ(s.titleTune.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(s.titleTune.substr(0, 6), "374443");
  EXPECT_EQ(s.titleTune.substr(88), "494949");
  EXPECT_EQ(s.baseStep, 6);
  EXPECT_EQ(s.companyCount, 2);
  EXPECT_EQ(s.paintBasePrice, 60);
  EXPECT_EQ(s.paintPrice, 30);
  EXPECT_EQ(s.paintPeriod, 6);
  EXPECT_EQ(s.buyersPerWeek, 40);
  EXPECT_EQ(s.stormsAllowed, 1);
}

TEST_F(SetUpTables, EveryValueOfEveryConstantTable) {
  struct Case {
    const char* name;
    const Int* table;  // element 1 onward
    std::vector<Int> values;
  };
  const Case cases[] = {
      {"qualityValue", s.qualityValue + 1, {25, 50, 85}},
      {"groundLineY", s.groundLineY + 1, {192, 150, 120, 97, 82, 73, 67, 64}},
      {"spotX", s.spotX + 1, {6, 305, 134, 179}},
      {"targetX", s.targetX + 1, {5, 137}},
      {"targetY", s.targetY + 1, {74, 74}},
      {"rufSellerQuality", s.rufSellerQuality + 1, {3, 1, 2, 2, 1, 3}},
      {"rufSellerX", s.rufSellerX + 1, {29, 77, 125, 173, 221, 269}},
      {"storeLineX", s.storeLineX + 1, {132, 188}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The length compared is that of the expected list, so a list must not be longer than its
    // table, and table entries past the list's end go unseen.
    EXPECT_EQ(std::vector<Int>(c.table, c.table + c.values.size()), c.values);
  }
}

TEST_F(SetUpTables, EveryTextCharacterForCharacter) {
  struct Case {
    const char* name;
    const std::string* table;  // element 1 onward
    std::vector<std::string> texts;
  };
  // The tune is one string and not a table, so its row points at the string itself, without the +
  // 1, and lists one text.
  const Case cases[] = {
      {"figureLabel$",
       s.figureLabel + 1,
       {"Your price", "Units Sold", "Rufs bought", "Cost per Ruf", "Advertising", "Profit"}},
      {"newsEvent$",
       s.newsEvent + 1,
       {"Monkey Grant! $50 to you both.", "Ruf Shortage! Rufs will be expensive.",
        "Clear sky. No Zinger Storms next week.", "Monkey holiday. Few buyers this week.",
        "$100 bonus for both companies.", "Lower cost paint auction this week."}},
      {"rating$", s.rating + 1, {"Poor", "Fair", "Good", "Great", "Super"}},
      {"markDraw$", s.markDraw + 1, {"c3", "c3u1", "c3u1r1d1", "c0u1r1d1", "c3u1r1d1"}},
      {"titleTune$",
       &s.titleTune,
       {"37444344394445444149484942494849444945494649525153445453514248514941424344454648494849"
        "48494949"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::vector<std::string>(c.table, c.table + c.texts.size()), c.texts);
  }
}

TEST_F(SetUpTables, EveryImageHasItsSizeAndRoomAndABlankPicture) {
  struct Case {
    const char* name;
    const Image& image;
    int width, height, room;
  };
  // Word 0 holds the bits of a row, two a pixel, and word 1 the height; the picture follows, its
  // rows rounded up to whole bytes. The room may exceed the need: 121 x 63 takes 31 bytes a row,
  // 1953 bytes or 977 words, which makes 979 with the two header words in a room of 980.
  const Case cases[] = {
      {"buyerWalk0", s.buyerWalk0, 16, 25, 55},
      {"buyerWalk1", s.buyerWalk1, 16, 25, 55},
      {"buyerWalk2", s.buyerWalk2, 16, 25, 55},
      {"buyerWalk3", s.buyerWalk3, 16, 25, 55},
      {"buyerWalk4", s.buyerWalk4, 16, 25, 55},
      {"buyerWalk5", s.buyerWalk5, 16, 25, 55},
      {"buyerWalk6", s.buyerWalk6, 16, 25, 55},
      {"store1Picture", s.store1Picture, 121, 63, 980},
      {"store2Picture", s.store2Picture, 121, 63, 980},
      {"paintCanSprite", s.paintCanSprite, 11, 13, 23},
      {"bannerSprite", s.bannerSprite, 24, 8, 28},
      {"spotSprite", s.spotSprite, 10, 16, 28},
      {"markerSprite", s.markerSprite, 7, 7, 15},
      {"rufSprite", s.rufSprite, 5, 5, 10},
      {"hyamSprite", s.hyamSprite, 63, 21, 175},
      {"rufStallSprite", s.rufStallSprite, 32, 43, 180},
      {"pieceImageA", s.pieceImageA, 11, 15, 27},
      {"pieceImageB", s.pieceImageB, 11, 15, 27},
      {"groundLineSprite", s.groundLineSprite, 105, 1, 20},
  };
  int words = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.image.size(), static_cast<std::size_t>(c.room));
    EXPECT_EQ(c.image[0], 2 * c.width);
    EXPECT_EQ(c.image[1], c.height);
    for (std::size_t i = 2; i < c.image.size(); ++i) {
      EXPECT_EQ(c.image[i], 0) << "word " << i;
    }
    words += c.room;
  }
  // The two drawn images are missing from the table because their pictures are not blank. They add
  // 10 words each to the 2878 counted above.
  words += static_cast<int>(s.paintDot.size() + s.conveyorSprite.size());
  EXPECT_EQ(words, 2898) << "the rooms add up to the picture file's words";
}

TEST_F(SetUpTables, PaintDotAndConveyorMarkerAreDrawn) {
  // Two bits a pixel, leftmost highest, one byte a row, bytes low first in a word.
  const auto w = [](unsigned v) { return static_cast<Int>(static_cast<std::uint16_t>(v)); };
  // Two pixels of colour 3 are 11110000, or 0xF0, and both rows share one word. The helper w keeps
  // the bit pattern, as 0xF0F0 is above 32767, the top of a signed 16-bit value.
  const Image paintDot = {4, 2, w(0xF0F0), 0, 0, 0, 0, 0, 0, 0};
  // Three pixels of colour 2 are 10101000, or 0xA8, and four such rows fill two words.
  const Image conveyor = {6, 4, w(0xA8A8), w(0xA8A8), 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(s.paintDot, paintDot) << "a 2 x 2 block of colour 3";
  EXPECT_EQ(s.conveyorSprite, conveyor) << "a 3 x 4 block of colour 2";
}

TEST_F(SetUpTables, TheScreenIsBlankButForTheWaitingMessage) {
  const Screen& screen = rig.m.screen;
  EXPECT_TRUE(screen.graphicsMode());
  int lit = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // Text row 10 covers the pixel rows 72 to 79, since (10 - 1) x 8 = 72.
      lit += screen.pointColour(x, y) != 0 && (y < 72 || y >= 80) ? 1 : 0;
    }
  }
  EXPECT_EQ(lit, 0) << "nothing outside the message's row";
  const std::string grid = screen.textGrid();
  // A row of the grid is 40 columns and a line break, so row 10 starts at 9 x 41 = 369.
  EXPECT_EQ(grid.substr(9 * 41, 41), "  Please wait for program to load...    \n");
  EXPECT_EQ(screen.cursorRow(), 10);
  EXPECT_EQ(screen.cursorColumn(), 37) << "no line break after the message";
}

// The start-up as a player starts a new game: "p" and then "1" at the menu.
class NewBeginnerGame : public ::testing::Test {
 protected:
  NewBeginnerGame() { startUpToFirstWeek(rig.g); }
  // The script answers the first keyboard poll with p and the second with 1.
  test::Rig rig{"1 p\n2 1\n"};
  State& s = rig.g.s;
};

TEST_F(NewBeginnerGame, StartsTheFirstWeekReadyForTheLoop) {
  EXPECT_EQ(rig.host.polls(), 2u) << "the menu and the level choice took one key each";
  EXPECT_EQ(s.weekTicks, 15500);
  EXPECT_EQ(s.tick, 0);
  EXPECT_EQ(s.weekNumber, 0);
  EXPECT_EQ(s.whatIfMode, 0);
  EXPECT_EQ(s.movePeriod[1], 20);
  EXPECT_TRUE(rig.m.screen.graphicsMode());
  EXPECT_TRUE(rig.m.screen.cursorHidden());
}

// One press queues two keystrokes, handed out one a poll; the empty third answer shows that
// nothing follows them.
TEST_F(NewBeginnerGame, FunctionKeyOneTypesTheSaveKeyAndACarriageReturn) {
  Keyboard& keyboard = rig.m.keyboard;
  keyboard.press(Keystroke::functionKey(1));
  EXPECT_EQ(keyboard.pollKey(), "(");
  EXPECT_EQ(keyboard.pollKey(), "\r");
  EXPECT_EQ(keyboard.pollKey(), "");
}

TEST_F(NewBeginnerGame, WithNoKeysTheFirstWeekEndsInPass15500) {
  int passes = 0;
  // The week number moves on inside tickPass, in the pass that ends the week. The limit of 20000
  // keeps a week that never ends from hanging the test.
  while (s.weekNumber == 0 && passes < 20000) {
    tickPass(rig.g);
    rig.m.pace(Pace::TickLoop);
    ++passes;
  }
  EXPECT_EQ(passes, 15500);
  EXPECT_EQ(s.weekNumber, 1);
  EXPECT_EQ(s.tick, 0);
  EXPECT_EQ(s.whatIfMode, 1) << "the prediction machine is open";
  EXPECT_EQ(s.weekTicks, 15250) << "every week end takes 250 passes off the next week";
}

}  // namespace
}  // namespace zf
