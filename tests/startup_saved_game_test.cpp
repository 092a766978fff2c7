// The saved game file: its 1081 lines, the load that gives back the same game, the files a
// load refuses without touching the game, and a save that never costs the last good file.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "economy/week.h"
#include "startup/menu.h"
#include "startup/pictures.h"
#include "startup/saved_game.h"
#include "startup/tables.h"
#include "support/test_host.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

Image patterned(int width, int height, std::size_t room, int seed) {
  Image image(room, 0);
  image[0] = static_cast<std::int16_t>(2 * width);
  image[1] = static_cast<std::int16_t>(height);
  for (std::size_t i = 2; i < room; ++i) {
    image[i] = static_cast<std::int16_t>(static_cast<int>(i) * 7919 + seed * 104729);
  }
  return image;
}

// A game in the middle of play, every saved value its own.
void fillGame(State& s, int seed) {
  for (int co = 1; co <= 2; ++co) {
    for (int r = 1; r <= kFigureRows; ++r) {
      s.figure[co][r] = static_cast<Int>((co * 100 + r) * (seed % 2 ? -3 : 5) + seed);
    }
    s.unitFactor(co) = 1;  // the game's one unit factor
    s.predictionError[co] = static_cast<Int>(seed * 11 + co);
    s.rufQuality[co] = static_cast<Int>((seed + co) % 3 + 1);
    s.whatIfSel[co] = static_cast<Int>(seed * 3 + co * 7);
    s.whatIfLeft[co] = static_cast<Int>((seed + co) % 2);
    s.pieceFrame[co] = static_cast<Int>((seed + co) % 2 + 1);
  }
  s.quality[1] = seed % 2 ? 1.25f : 2.0166666f;
  s.quality[2] = seed % 2 ? 3.0f : 1.5f;
  s.conveyorPos[1] = static_cast<Int>(seed % 9);
  s.conveyorPos[2] = 8;
  s.conveyorDir[1] = 1;
  s.conveyorDir[2] = static_cast<Int>(seed % 2 ? 0 : -1);
  s.store1Picture = patterned(121, 63, 980, seed);
  s.store2Picture = patterned(121, 63, 980, seed + 1);
  s.rufStallSprite = patterned(32, 43, 180, seed + 2);
  s.pieceImageA = patterned(11, 15, 27, seed + 3);
  s.pieceImageB = patterned(11, 15, 27, seed + 4);
  s.paintDot = patterned(2, 2, 10, seed + 5);
  s.paintPeriod = static_cast<Int>(seed % 2 ? 2 : 6);
  s.weekTicks = static_cast<Int>(15250 - 250 * (seed % 5));
  s.paintBasePrice = static_cast<Int>(60 + 10 * seed);
  s.weekNumber = static_cast<Int>(seed);  // not saved
}

// Every value the file carries, compared one by one; images only in the words the file holds.
void expectSameSavedValues(const State& a, const State& b) {
  for (int co = 1; co <= 2; ++co) {
    SCOPED_TRACE(co);
    for (int r = 1; r <= kFigureRows; ++r) {
      EXPECT_EQ(a.figure[co][r], b.figure[co][r]) << kFigureRowNames[r];
    }
    EXPECT_EQ(a.quality[co], b.quality[co]);
    EXPECT_EQ(a.conveyorPos[co], b.conveyorPos[co]);
    EXPECT_EQ(a.conveyorDir[co], b.conveyorDir[co]);
    EXPECT_EQ(a.predictionError[co], b.predictionError[co]);
    EXPECT_EQ(a.rufQuality[co], b.rufQuality[co]);
    EXPECT_EQ(a.whatIfSel[co], b.whatIfSel[co]);
    EXPECT_EQ(a.whatIfLeft[co], b.whatIfLeft[co]);
    EXPECT_EQ(a.pieceFrame[co], b.pieceFrame[co]);
  }
  EXPECT_EQ(a.store1Picture, b.store1Picture);
  EXPECT_EQ(a.store2Picture, b.store2Picture);
  EXPECT_TRUE(std::equal(a.rufStallSprite.begin(), a.rufStallSprite.begin() + 70,
                         b.rufStallSprite.begin()));
  EXPECT_EQ(a.pieceImageA, b.pieceImageA);
  EXPECT_EQ(a.pieceImageB, b.pieceImageB);
  EXPECT_TRUE(std::equal(a.paintDot.begin(), a.paintDot.begin() + 6, b.paintDot.begin()));
  EXPECT_EQ(a.paintPeriod, b.paintPeriod);
  EXPECT_EQ(a.weekTicks, b.weekTicks);
  EXPECT_EQ(a.paintBasePrice, b.paintBasePrice);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\r\n";
  }
  return text;
}

std::string textRow(const Machine& m, int row) { return m.screen.textGrid().substr((row - 1) * 41, 40); }

// A saved file of a game filled with the seed.
std::string savedText(int seed) {
  test::Rig rig;
  fillGame(rig.g.s, seed);
  saveGame(rig.g);
  return test::readFile(rig.folder.path() / "data");
}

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
  EXPECT_EQ(text.size() >= 2 ? text.substr(text.size() - 2) : "", "\r\n");
  for (const std::string& line : lines) {
    ASSERT_EQ(line.find_first_of("\r\n "), std::string::npos) << line;
  }
  EXPECT_EQ(lines[0], std::to_string(s.price(1)));
  EXPECT_EQ(lines[5], "1187");
  EXPECT_EQ(lines[19], "-42");
  EXPECT_EQ(lines[13], std::to_string(s.unitFactor(1)));
  EXPECT_EQ(lines[14], std::to_string(s.price(2)));
  EXPECT_EQ(lines[28], "2.016667,0,1");
  EXPECT_EQ(lines[29], "1.5,8,-1");
  EXPECT_EQ(lines[30], "242,242");
  EXPECT_EQ(lines[31], "63,63");
  EXPECT_EQ(lines[30 + 979], std::to_string(s.store1Picture[979]) + "," +
                                 std::to_string(s.store2Picture[979]));
  EXPECT_EQ(lines[1010], "64," + std::to_string(s.predictionError[1]));
  EXPECT_EQ(lines[1011], "43," + std::to_string(s.predictionError[2]));
  EXPECT_EQ(lines[1018], std::to_string(s.rufStallSprite[8]) + "," +
                             std::to_string(s.pieceFrame[1]));
  EXPECT_EQ(lines[1020], std::to_string(s.rufStallSprite[10]) + ",22");
  EXPECT_EQ(lines[1047], std::to_string(s.rufStallSprite[37]) + ",22");
  EXPECT_EQ(lines[1074], std::to_string(s.rufStallSprite[64]) + ",4");
  EXPECT_EQ(lines[1079], std::to_string(s.rufStallSprite[69]) + "," +
                             std::to_string(s.paintDot[5]));
  EXPECT_EQ(lines[1080], "6,15250,60");
  EXPECT_FALSE(fs::exists(rig.folder.path() / "data.new"));
}

// Every saved number its own value, so that two values changing places shows; the save and
// the load share one order, so only the file's own text can catch such a swap.
TEST(SavedGame, EveryLineHoldsItsOwnValuesInTheirOrder) {
  test::Rig rig;
  State& s = rig.g.s;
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
    test::writeFile(second.folder.path() / "data",
                    test::readFile(first.folder.path() / "data"));
    fillGame(second.g.s, seed + 7);  // the new run's own starting values
    const Int weekNumber = second.g.s.weekNumber;
    ASSERT_EQ(loadGame(second.g), std::nullopt);
    State expected = first.g.s;
    // A real comes back as its seven written digits.
    if (expected.quality[1] == 2.0166666f) {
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

struct Refusal {
  const char* what;
  std::function<void(std::vector<std::string>&)> spoil;
  const char* expected;  // the message names the line and the problem
};

void setItem(std::vector<std::string>& lines, int line, int item, const std::string& value) {
  std::vector<std::string> items;
  std::stringstream in(lines[line - 1]);
  for (std::string one; std::getline(in, one, ',');) {
    items.push_back(one);
  }
  items[item - 1] = value;
  std::string joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    joined += (i ? "," : "") + items[i];
  }
  lines[line - 1] = joined;
}

const Refusal kRefusals[] = {
    {"cut after line 699", [](auto& l) { l.resize(699); }, "line 700: cut short"},
    {"empty", [](auto& l) { l.clear(); }, "line 1: cut short"},
    {"one item short", [](auto& l) { l[1080] = l[1080].substr(0, l[1080].rfind(',')); },
     "line 1081: cut short"},
    {"a word among the numbers", [](auto& l) { l[39] = "abc,12"; }, "line 40: not a number"},
    {"a number no integer holds", [](auto& l) { l[4] = "99999"; }, "line 5: too big"},
    {"store 1 not 121 wide", [](auto& l) { setItem(l, 31, 1, "240"); }, "line 31: picture size"},
    {"store 2 not 63 high", [](auto& l) { setItem(l, 32, 2, "62"); }, "line 32: picture size"},
    {"the stall not 32 wide", [](auto& l) { setItem(l, 1011, 1, "66"); },
     "line 1011: picture size"},
    {"piece A not 11 wide", [](auto& l) { setItem(l, 1021, 2, "20"); },
     "line 1021: picture size"},
    {"piece B not 15 high", [](auto& l) { setItem(l, 1049, 2, "16"); },
     "line 1049: picture size"},
    {"the paint dot not 2 wide", [](auto& l) { setItem(l, 1075, 2, "6"); },
     "line 1075: picture size"},
    {"paintPeriod 0", [](auto& l) { setItem(l, 1081, 1, "0"); }, "line 1081: paint speed"},
    {"company 1's machine row below 0", [](auto& l) { setItem(l, 1015, 2, "-2"); },
     "line 1015: machine row"},
    {"company 2's machine row below 0", [](auto& l) { setItem(l, 1016, 2, "-3"); },
     "line 1016: machine row"},
    {"weekTicks 0", [](auto& l) { setItem(l, 1081, 2, "0"); }, "line 1081: week length"},
    {"weekTicks negative", [](auto& l) { setItem(l, 1081, 2, "-12000"); },
     "line 1081: week length"},
    {"quality below 1", [](auto& l) { setItem(l, 29, 1, ".99"); }, "line 29: quality"},
    {"quality above 3", [](auto& l) { setItem(l, 30, 1, "3.01"); }, "line 30: quality"},
    {"conveyor past 8", [](auto& l) { setItem(l, 29, 2, "9"); }, "line 29: conveyor"},
    {"conveyor below 0", [](auto& l) { setItem(l, 30, 2, "-1"); }, "line 30: conveyor"},
    {"conveyor running two at a time", [](auto& l) { setItem(l, 30, 3, "2"); },
     "line 30: conveyor"},
    // The form of the lines: exactly as the game writes them.
    {"an extra number on line 1", [](auto& l) { l[0] += ",5"; }, "line 1: too many"},
    {"all values on one line",
     [](auto& l) {
       std::string one;
       for (const std::string& line : l) {
         one += (one.empty() ? "" : ",") + line;
       }
       l = {one};
     },
     "line 1: too many"},
    {"one number a line",
     [](auto& l) {
       std::vector<std::string> spread;
       for (const std::string& line : l) {
         std::stringstream in(line);
         for (std::string item; std::getline(in, item, ',');) {
           spread.push_back(item);
         }
       }
       l = spread;
     },
     "line 29: too few"},
    {"text after the last line", [](auto& l) { l.push_back("1"); }, "line 1082: extra text"},
    {"an empty line between two", [](auto& l) { l.insert(l.begin() + 5, ""); },
     "line 6: stray blank"},
    {"a blank before a number", [](auto& l) { l[2] = " " + l[2]; }, "line 3: stray blank"},
    {"a blank after a number", [](auto& l) { l[30] = "242 ,242"; }, "line 31: stray blank"},
    {"a number far too long", [](auto& l) { l[3] = std::string(100, '1'); },
     "line 4: not a number"},
    // Values the game never writes.
    {"company 1's unit factor 0", [](auto& l) { l[13] = "0"; }, "line 14: unit factor"},
    {"company 2's unit factor 2", [](auto& l) { l[27] = "2"; }, "line 28: unit factor"},
    {"a Ruf quality of 4", [](auto& l) { setItem(l, 1013, 2, "4"); }, "line 1013: Ruf quality"},
    {"a Ruf quality of 0", [](auto& l) { setItem(l, 1014, 2, "0"); }, "line 1014: Ruf quality"},
    {"left the machine twice", [](auto& l) { setItem(l, 1017, 2, "2"); },
     "line 1017: machine left"},
    {"piece frame 32767", [](auto& l) { setItem(l, 1020, 2, "32767"); },
     "line 1020: piece frame"},
    {"piece frame 0", [](auto& l) { setItem(l, 1019, 2, "0"); }, "line 1019: piece frame"},
    {"paint period 32767", [](auto& l) { setItem(l, 1081, 1, "32767"); },
     "line 1081: paint speed"},
    {"a paint period no level has", [](auto& l) { setItem(l, 1081, 1, "5"); },
     "line 1081: paint speed"},
    {"a week shorter than the shortest", [](auto& l) { setItem(l, 1081, 2, "11999"); },
     "line 1081: week length"},
    {"a week longer than the longest", [](auto& l) { setItem(l, 1081, 2, "15501"); },
     "line 1081: week length"},
};

TEST(SavedGame, AFileTheGameCouldNotHaveWrittenIsRefusedAndNothingOfItApplied) {
  const std::string good = savedText(2);
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.what);
    std::vector<std::string> lines = linesOf(good);
    r.spoil(lines);
    test::Rig rig;
    test::writeFile(rig.folder.path() / "data", joinLines(lines));
    fillGame(rig.g.s, 5);
    const State before = rig.g.s;
    const std::optional<std::string> refused = loadGame(rig.g);
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find(r.expected), std::string::npos) << *refused;
    EXPECT_LE(refused->size(), 39u) << *refused;
    expectSameSavedValues(rig.g.s, before);
    EXPECT_FALSE(rig.m.file.isOpen());
  }
}

// Values the game does write stay loadable, at their edges too; some only after a 16-bit
// figure has wrapped round (see docs/FIDELITY.md).
const Refusal kAcceptances[] = {
    {"an ordinary save", [](auto&) {}, ""},
    {"negative cash", [](auto& l) { l[5] = "-1500"; }, ""},
    {"the cash at its lowest", [](auto& l) { l[19] = "-32768"; }, ""},
    {"paint -1000, after a wrap past 32767", [](auto& l) { l[8] = "-1000"; }, ""},
    {"Rufs held -5, after a wrap past 32767", [](auto& l) { l[7] = "-5"; }, ""},
    {"the prediction error of a miss of 32768", [](auto& l) { setItem(l, 1011, 2, "-32768"); },
     ""},
    {"the shortest and the Tycoon's pace", [](auto& l) { l[1080] = "2,12000,20"; }, ""},
    {"the longest week", [](auto& l) { l[1080] = "6,15500,-32766"; }, ""},
    {"line feeds alone", [](auto&) {}, ""},
    {"no line end after the last line", [](auto&) {}, ""},
};

TEST(SavedGame, FilesTheGameCanHaveWrittenLoad) {
  const std::string good = savedText(2);
  for (const Refusal& a : kAcceptances) {
    SCOPED_TRACE(a.what);
    std::vector<std::string> lines = linesOf(good);
    a.spoil(lines);
    std::string text = joinLines(lines);
    if (std::string(a.what) == "line feeds alone") {
      std::string lf;
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
          lf += text[i];
        }
      }
      text = lf;
    } else if (std::string(a.what) == "no line end after the last line") {
      text.resize(text.size() - 2);
    }
    test::Rig rig;
    test::writeFile(rig.folder.path() / "data", text);
    EXPECT_EQ(loadGame(rig.g), std::nullopt);
    EXPECT_EQ(rig.g.s.paintBasePrice, std::stoi(lines[1080].substr(lines[1080].rfind(',') + 1)));
  }
}

TEST(SavedGame, TheGoodFileOfTheRefusalsLoads) {
  test::Rig rig;
  test::writeFile(rig.folder.path() / "data", savedText(2));
  EXPECT_EQ(loadGame(rig.g), std::nullopt);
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
  fs::create_directory(rig.folder.path() / "data");
  fillGame(rig.g.s, 3);
  const State before = rig.g.s;
  const auto refused = loadGame(rig.g);
  ASSERT_TRUE(refused.has_value());
  EXPECT_NE(refused->find("unreadable"), std::string::npos) << *refused;
  EXPECT_LE(refused->size(), 39u) << *refused;
  expectSameSavedValues(rig.g.s, before);
}

// The files of the folder besides "data" itself.
std::vector<std::string> othersIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename() != "data") {
      names.push_back(entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Only a regular file of a saved game's size is read: nothing else can hold the menu for
// ever or fill the memory, and the reason says what "data" is.
TEST(SavedGame, ADataThatIsNoSavedGameFileIsRefusedBeforeItIsRead) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& data)> make;
    const char* says;
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& d) { fs::create_directory(d); }, "a folder"},
      {"a pipe no one writes to",
       [](const fs::path& d) { ASSERT_EQ(::mkfifo(d.c_str(), 0600), 0); }, "no file"},
      {"a link to /dev/zero", [](const fs::path& d) { fs::create_symlink("/dev/zero", d); },
       "no file"},
      {"a file of 50 MB",
       [](const fs::path& d) {
         test::writeFile(d, savedText(1));
         fs::resize_file(d, 50u * 1024 * 1024);
       },
       "too big"},
      {"a file just over 64 KB",
       [](const fs::path& d) { test::writeFile(d, savedText(1) + std::string(60000, ' ')); },
       "too big"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Rig rig;
    c.make(rig.folder.path() / "data");
    fillGame(rig.g.s, 3);
    const State before = rig.g.s;
    const auto refused = loadGame(rig.g);
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find(c.says), std::string::npos) << *refused;
    EXPECT_NE(refused->find("unreadable"), std::string::npos) << *refused;
    EXPECT_LE(refused->size(), 39u) << *refused;
    expectSameSavedValues(rig.g.s, before);
    EXPECT_FALSE(rig.m.file.isOpen());
  }
}

TEST(SavedGame, ANewSaveReplacesTheOldOneWhole) {
  test::Rig rig;
  test::writeFile(rig.folder.path() / "data", savedText(1) + "tail of an old save\r\n");
  // What a save killed half-way leaves: harmless, never read, never written through.
  test::writeFile(rig.folder.path() / ".data.1-0.tmp", "half of a save a crash left behind");
  fillGame(rig.g.s, 0);
  saveGame(rig.g);
  EXPECT_EQ(test::readFile(rig.folder.path() / "data"), savedText(0));
  EXPECT_EQ(othersIn(rig.folder.path()), std::vector<std::string>{".data.1-0.tmp"})
      << "the save leaves no file of its own behind";
  EXPECT_EQ(test::readFile(rig.folder.path() / ".data.1-0.tmp"),
            "half of a save a crash left behind");
}

// The save writes into a fresh file of its own: whatever stands in the folder under any
// name, the save neither writes through it nor is stopped by it.
TEST(SavedGame, WhatIsPlantedInTheFolderNeitherStopsTheSaveNorIsWrittenThrough) {
  struct Plant {
    const char* what;
    std::function<void(const fs::path& folder, const fs::path& outside)> plant;
  };
  const Plant plants[] = {
      {"a link under the old temporary name",
       [](const fs::path& f, const fs::path& o) { fs::create_symlink(o, f / "data.new"); }},
      {"links under the names this process would pick",
       [](const fs::path& f, const fs::path& o) {
         for (int n = 0; n < 50; ++n) {
           fs::create_symlink(o, f / (".data." + std::to_string(::getpid()) + "-" +
                                      std::to_string(n) + ".tmp"));
         }
       }},
      {"a folder under the old temporary name",
       [](const fs::path& f, const fs::path&) { fs::create_directory(f / "data.new"); }},
      {"a link to /dev/full", [](const fs::path& f, const fs::path&) {
         fs::create_symlink("/dev/full", f / "data.new");
       }},
  };
  for (const Plant& p : plants) {
    SCOPED_TRACE(p.what);
    test::TempFolder outside;
    const fs::path target = outside.path() / "precious";
    test::writeFile(target, "not the game's");
    test::Rig rig;
    p.plant(rig.folder.path(), target);
    rig.m.screen.enterGraphicsMode();
    fillGame(rig.g.s, 0);
    saveGame(rig.g);
    EXPECT_EQ(test::readFile(rig.folder.path() / "data"), savedText(0));
    EXPECT_EQ(test::readFile(target), "not the game's");
    EXPECT_EQ(textRow(rig.m, 24).find("Not saved"), std::string::npos) << textRow(rig.m, 24);
  }
}

// Two games saving into one folder at the same moment: "data" is always one whole save.
TEST(SavedGame, TwoGamesSavingIntoOneFolderLeaveOneWholeSave) {
  test::TempFolder shared;
  const std::string saves[2] = {savedText(0), savedText(1)};
  for (int round = 0; round < 10; ++round) {
    std::vector<std::thread> savers;
    for (int who = 0; who < 2; ++who) {
      savers.emplace_back([&, who] {
        HeadlessOptions o;
        o.gameFolder = shared.path();
        HeadlessHost host(std::move(o));
        Machine m(host);
        Game g(m);
        fillGame(g.s, who);
        for (int i = 0; i < 5; ++i) {
          saveGame(g);
        }
      });
    }
    for (std::thread& t : savers) {
      t.join();
    }
    const std::string data = test::readFile(shared.path() / "data");
    EXPECT_TRUE(data == saves[0] || data == saves[1]) << "round " << round << ": "
                                                      << linesOf(data).size() << " lines";
    EXPECT_TRUE(othersIn(shared.path()).empty());
  }
}

// Limits the size of every file this process writes, as a full disk would, while it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending us
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST(SavedGame, ASaveTheDiskRefusesKeepsTheOldFileAndSaysSo) {
  test::Rig rig;
  const std::string old = savedText(1);
  test::writeFile(rig.folder.path() / "data", old);
  rig.m.screen.enterGraphicsMode();
  fillGame(rig.g.s, 0);
  const State before = rig.g.s;
  {
    // Not a byte more fits.
    FileSizeLimit full(0);
    EXPECT_NO_THROW(saveGame(rig.g));
  }
  EXPECT_EQ(test::readFile(rig.folder.path() / "data"), old);
  EXPECT_NE(textRow(rig.m, 24).find("Not saved"), std::string::npos) << textRow(rig.m, 24);
  EXPECT_FALSE(rig.m.file.isOpen());
  expectSameSavedValues(rig.g.s, before);
  EXPECT_TRUE(othersIn(rig.folder.path()).empty());
}

TEST(SavedGame, AFullDiskKeepsTheOldFile) {
  test::Rig rig;
  const std::string old = savedText(1);
  test::writeFile(rig.folder.path() / "data", old);
  rig.m.screen.enterGraphicsMode();
  fillGame(rig.g.s, 0);
  {
    // The disk fills up half-way through the save.
    FileSizeLimit full(4096);
    EXPECT_NO_THROW(saveGame(rig.g));
  }
  EXPECT_EQ(test::readFile(rig.folder.path() / "data"), old);
  EXPECT_NE(textRow(rig.m, 24).find("Disk full"), std::string::npos) << textRow(rig.m, 24);
  EXPECT_TRUE(othersIn(rig.folder.path()).empty()) << "the cut file is gone";
  // The game goes on, and the next save that the disk takes is written.
  saveGame(rig.g);
  EXPECT_EQ(test::readFile(rig.folder.path() / "data"), savedText(0));
}

}  // namespace
}  // namespace zf
