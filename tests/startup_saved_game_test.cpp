// The saved game file: its 1081 lines, the load that gives back the same game, and a missing
// or unreadable file that is no saved game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "economy/week.h"
#include "startup/menu.h"
#include "startup/pictures.h"
#include "startup/saved_game.h"
#include "startup/tables.h"
#include "support/saved_game_names.h"
#include "support/test_host.h"

namespace zf {
namespace {

TEST(SavedGame, WritesTheValuesLineByLineInTheItemFormat) {
  test::Rig rig;
  State& s = rig.g.s;
  fillGame(s, 0);
  s.cash(1) = 1187;
  s.cash(2) = -42;
  saveGame(rig.g);
  const std::string text = test::readFile(rig.folder.path() / "data");
  const std::vector<std::string> lines = linesOf(text);
  ASSERT_EQ(lines.size(), 1081u);
  // The last line must end in CR LF too. The size is tested first because substr throws when its
  // start lies beyond the end, as it would for a one-character text.
  EXPECT_EQ(text.size() >= 2 ? text.substr(text.size() - 2) : "", "\r\n");
  for (const std::string& line : lines) {
    ASSERT_EQ(line.find_first_of("\r\n "), std::string::npos) << line;
  }
  // Company 1's 14 figure rows take indexes 0-13 and company 2's 14-27, so the same row of company
  // 2 stands 14 further on: price at 0 and 14, cash at 5 and 19.
  EXPECT_EQ(lines[0], std::to_string(s.price(1)));
  EXPECT_EQ(lines[5], "1187");
  EXPECT_EQ(lines[19], "-42");
  EXPECT_EQ(lines[13], std::to_string(s.unitFactor(1)));
  EXPECT_EQ(lines[14], std::to_string(s.price(2)));
  EXPECT_EQ(lines[28], "2.016667,0,1");
  EXPECT_EQ(lines[29], "1.5,8,-1");
  // The pictures run word by word in pairs, first store then second. Word 0 is twice the width,
  // 242 for 121 pixels, and word 1 is the height, 63.
  EXPECT_EQ(lines[30], "242,242");
  EXPECT_EQ(lines[31], "63,63");
  EXPECT_EQ(lines[30 + 979],
            std::to_string(s.store1Picture[979]) + "," + std::to_string(s.store2Picture[979]));
  EXPECT_EQ(lines[1010], "64," + std::to_string(s.predictionError[1]));
  EXPECT_EQ(lines[1011], "43," + std::to_string(s.predictionError[2]));
  EXPECT_EQ(lines[1018],
            std::to_string(s.rufStallSprite[8]) + "," + std::to_string(s.pieceFrame[1]));
  // Index 1020 is 1010 + 10, just past the ten company values, and begins the first piece image;
  // 27 words later 1047 begins the second, and 27 more lead to the paint dot at 1074.
  EXPECT_EQ(lines[1020], std::to_string(s.rufStallSprite[10]) + ",22");
  EXPECT_EQ(lines[1047], std::to_string(s.rufStallSprite[37]) + ",22");
  EXPECT_EQ(lines[1074], std::to_string(s.rufStallSprite[64]) + ",4");
  EXPECT_EQ(lines[1079],
            std::to_string(s.rufStallSprite[69]) + "," + std::to_string(s.paintDot[5]));
  EXPECT_EQ(lines[1080], "6,15250,60");
  EXPECT_FALSE(fs::exists(rig.folder.path() / "data.new"));
}

// Every saved number its own value, so that two values changing places shows; the save and
// the load share one order, so only the file's own text can catch such a swap.
TEST(SavedGame, EveryLineHoldsItsOwnValuesInTheirOrder) {
  test::Rig rig;
  State& s = rig.g.s;
  // The counter runs on across all the fills: 1-28 go negated into the figures, 29-1008 into the
  // first store picture, and the last paint dot word gets 2232, below the 20001 where the company
  // values start.
  int next = 1;
  auto fill = [&](Image& image, std::size_t room) {
    image.assign(room, 0);
    for (std::int16_t& word : image) {
      word = static_cast<std::int16_t>(next++);
    }
  };
  for (int co = 1; co <= 2; ++co) {
    for (int r = 1; r <= kFigureRows; ++r) {
      s.figure[co][r] = static_cast<Int>(-(next++));
    }
  }
  s.quality[1] = 1.5f;
  s.quality[2] = 2.25f;
  s.conveyorPos[1] = 3;
  s.conveyorDir[1] = -1;
  s.conveyorPos[2] = 7;
  s.conveyorDir[2] = 1;
  fill(s.store1Picture, 980);
  fill(s.store2Picture, 980);
  fill(s.rufStallSprite, 180);
  fill(s.pieceImageA, 27);
  fill(s.pieceImageB, 27);
  fill(s.paintDot, 10);
  for (int co = 1; co <= 2; ++co) {
    s.predictionError[co] = static_cast<Int>(20000 + co);
    s.rufQuality[co] = static_cast<Int>(20010 + co);
    s.whatIfSel[co] = static_cast<Int>(20020 + co);
    s.whatIfLeft[co] = static_cast<Int>(20030 + co);
    s.pieceFrame[co] = static_cast<Int>(20040 + co);
  }
  s.paintPeriod = 5;
  s.weekTicks = 12345;
  s.paintBasePrice = -77;
  saveGame(rig.g);

  std::vector<std::string> expected;
  auto pair = [](int a, int b) { return std::to_string(a) + "," + std::to_string(b); };
  for (int co = 1; co <= 2; ++co) {
    for (int r = 1; r <= kFigureRows; ++r) {
      expected.push_back(std::to_string(s.figure[co][r]));
    }
  }
  expected.push_back("1.5,3,-1");
  expected.push_back("2.25,7,1");
  for (int i = 0; i < 980; ++i) {
    expected.push_back(pair(s.store1Picture[i], s.store2Picture[i]));
  }
  // Ten company values, 27 words of each piece image and 6 paint dot words make the 70 partners of
  // the first 70 stall sprite words. The rest of the 180 sprite and 10 dot words filled above must
  // not reach the file.
  std::vector<int> beside = {s.predictionError[1], s.predictionError[2], s.rufQuality[1],
                             s.rufQuality[2],      s.whatIfSel[1],       s.whatIfSel[2],
                             s.whatIfLeft[1],      s.whatIfLeft[2],      s.pieceFrame[1],
                             s.pieceFrame[2]};
  beside.insert(beside.end(), s.pieceImageA.begin(), s.pieceImageA.begin() + 27);
  beside.insert(beside.end(), s.pieceImageB.begin(), s.pieceImageB.begin() + 27);
  beside.insert(beside.end(), s.paintDot.begin(), s.paintDot.begin() + 6);
  ASSERT_EQ(beside.size(), 70u);
  for (int i = 0; i < 70; ++i) {
    expected.push_back(pair(s.rufStallSprite[i], beside[i]));
  }
  expected.push_back("5,12345,-77");

  const std::vector<std::string> lines = linesOf(test::readFile(rig.folder.path() / "data"));
  ASSERT_EQ(lines.size(), 1081u);
  // Both sizes are asserted before the loop, which indexes expected by the file's line count: 28 +
  // 2 + 980 + 70 + 1 = 1081.
  ASSERT_EQ(expected.size(), 1081u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
  }
}

TEST(SavedGame, AWholeQualityIsWrittenWhole) {
  test::Rig rig;
  fillGame(rig.g.s, 0);
  rig.g.s.quality[1] = 2.0f;
  saveGame(rig.g);
  EXPECT_EQ(linesOf(test::readFile(rig.folder.path() / "data"))[28], "2,0,1");
}

TEST(SavedGame, TheFirstWeekEndSaveOfABeginnerGame) {
  test::Rig rig("1 1\n");
  Game& g = rig.g;
  setUpTables(g);
  loadPictures(g);
  chooseLevel(g);
  setUpWeek(g);
  // The request is set by hand; weekEnd has cleared it by the time it returns, as the last check
  // shows.
  g.s.saveRequested = 1;
  g.s.weekNumber = 1;
  g.s.tick = 0;
  weekEnd(g);
  const std::vector<std::string> lines = linesOf(test::readFile(rig.folder.path() / "data"));
  ASSERT_EQ(lines.size(), 1081u);
  EXPECT_EQ(lines[1080], "6,15250,70");
  EXPECT_EQ(lines[5], std::to_string(g.s.cash(1)));
  EXPECT_EQ(lines[19], std::to_string(g.s.cash(2)));
  EXPECT_EQ(lines[5], "1200");
  EXPECT_EQ(g.s.saveRequested, 0);
}

TEST(SavedGame, ASaveLoadedInANewRunGivesTheSameGame) {
  for (int seed : {0, 1, 4}) {
    SCOPED_TRACE(seed);
    test::Rig first;
    fillGame(first.g.s, seed);
    saveGame(first.g);

    test::Rig second;
    test::writeFile(second.folder.path() / "data", test::readFile(first.folder.path() / "data"));
    fillGame(second.g.s, seed + 7);  // the new run's own starting values
    const Int weekNumber = second.g.s.weekNumber;
    ASSERT_EQ(loadGame(second.g), std::nullopt);
    State expected = first.g.s;
    // A real comes back as its seven written digits.
    if (expected.quality[1] == 2.0166666f) {
      // 2.0166666f is written as 2.016667, which reads back as a different float, so the expected
      // copy takes the value the text can carry.
      expected.quality[1] = 2.016667f;
    }
    expectSameSavedValues(second.g.s, expected);
    EXPECT_EQ(second.g.s.weekNumber, weekNumber) << "what the file lacks keeps its value";
    // Saved again, the file is the same text.
    saveGame(second.g);
    EXPECT_EQ(test::readFile(second.folder.path() / "data"),
              test::readFile(first.folder.path() / "data"));
  }
}

TEST(SavedGame, TheGoodFileOfTheRefusalsLoads) {
  test::Rig rig;
  test::writeFile(rig.folder.path() / "data", savedText(2));
  EXPECT_EQ(loadGame(rig.g), std::nullopt);
  // The paint base price is the file's very last number, so the load got to the end.
  EXPECT_EQ(rig.g.s.paintBasePrice, 80);
}

TEST(SavedGame, NoFileIsNoSavedGame) {
  test::Rig rig;
  fillGame(rig.g.s, 3);
  const State before = rig.g.s;
  const auto refused = loadGame(rig.g);
  ASSERT_TRUE(refused.has_value());
  EXPECT_NE(refused->find("no file \"data\""), std::string::npos) << *refused;
  expectSameSavedValues(rig.g.s, before);
}

TEST(SavedGame, ADataThatCannotBeReadIsNoSavedGame) {
  test::Rig rig;
  // A folder named "data" exists but holds no text, so the refusal gives another reason than for a
  // missing file.
  fs::create_directory(rig.folder.path() / "data");
  fillGame(rig.g.s, 3);
  const State before = rig.g.s;
  const auto refused = loadGame(rig.g);
  ASSERT_TRUE(refused.has_value());
  EXPECT_NE(refused->find("unreadable"), std::string::npos) << *refused;
  // 39 characters is one less than a 40-column text row.
  EXPECT_LE(refused->size(), 39u) << *refused;
  expectSameSavedValues(rig.g.s, before);
}

}  // namespace
}  // namespace zf
