// The saved games of the tests.
#include "support/saved_games.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "startup/saved_game.h"
#include "support/test_host.h"

namespace zf::test {

// Builds game states from a seed, compares two states value by value, and takes the text of a
// saved game apart so that a test can change one item and put it together again. The same seed
// gives the same state, so a test can fill one game, save it and hold what is loaded against a
// second filling. Lines and items are counted from 1, and lines end in CR LF.
Image patterned(int width, int height, std::size_t room, int seed) {
  Image image(room, 0);
  // The first two words are a header, twice the width and then the height; the pattern starts
  // after them.
  image[0] = static_cast<std::int16_t>(2 * width);
  image[1] = static_cast<std::int16_t>(height);
  for (std::size_t i = 2; i < room; ++i) {
    // The cast keeps the low 16 bits, so values of both signs appear: word 2 with seed 1 is 15838
    // + 104729 = 120567, stored as -10505.
    image[i] = static_cast<std::int16_t>(static_cast<int>(i) * 7919 + seed * 104729);
  }
  return image;
}

void fillGame(State& s, int seed) {
  for (int co = 1; co <= 2; ++co) {
    for (int r = 1; r <= kFigureRows; ++r) {
      // Odd seeds make negative figures and even ones positive: for company 1, row 1, seed 1 gives
      // 101 * -3 + 1 = -302 and seed 2 gives 101 * 5 + 2 = 507.
      s.figure[co][r] = static_cast<Int>((co * 100 + r) * (seed % 2 ? -3 : 5) + seed);
    }
    s.price(co) = static_cast<Int>(40 + 7 * seed + co);  // a price entry's, from 1 up
    s.unitFactor(co) = 1;                                // the game's one unit factor
    s.predictionError[co] = static_cast<Int>(seed * 11 + co);
    s.rufQuality[co] = static_cast<Int>((seed + co) % 3 + 1);
    s.whatIfSel[co] = static_cast<Int>(seed * 3 + co * 7);
    // The two companies get opposite values, 0 and 1, so mixing them up shows in the comparison.
    s.whatIfLeft[co] = static_cast<Int>((seed + co) % 2);
    s.pieceFrame[co] = static_cast<Int>((seed + co) % 2 + 1);
  }
  s.quality[1] = seed % 2 ? 1.25f : 2.0166666f;
  s.quality[2] = seed % 2 ? 3.0f : 1.5f;
  s.conveyorPos[1] = static_cast<Int>(seed % 9);
  s.conveyorPos[2] = 8;
  s.conveyorDir[1] = 1;
  s.conveyorDir[2] = static_cast<Int>(seed % 2 ? 0 : -1);
  // Each image takes its own seed, so two pictures of one size still differ and a swap is noticed.
  s.store1Picture = patterned(121, 63, 980, seed);
  s.store2Picture = patterned(121, 63, 980, seed + 1);
  s.rufStallSprite = patterned(32, 43, 180, seed + 2);
  s.pieceImageA = patterned(11, 15, 27, seed + 3);
  s.pieceImageB = patterned(11, 15, 27, seed + 4);
  s.paintDot = patterned(2, 2, 10, seed + 5);
  s.paintPeriod = static_cast<Int>(seed % 2 ? 2 : 6);
  // Seed 1 gives 15000 and seed 4 gives 14250; seed 5 is back at 15250.
  s.weekTicks = static_cast<Int>(15250 - 250 * (seed % 5));
  s.paintBasePrice = static_cast<Int>(60 + 10 * seed);
  s.weekNumber = static_cast<Int>(seed);  // not saved
}

void expectSameSavedValues(const State& a, const State& b) {
  for (int co = 1; co <= 2; ++co) {
    // Adds the company number to the message of a failure inside the loop.
    SCOPED_TRACE(co);
    for (int r = 1; r <= kFigureRows; ++r) {
      EXPECT_EQ(a.figure[co][r], b.figure[co][r]) << kFigureRowNames[r];
    }
    // Compared exactly, with no tolerance, so a fraction such as 2.0166666 must come back as the
    // same float.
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
  // Only the first 70 of the 180 words filled are compared; the rest may differ.
  EXPECT_TRUE(std::equal(a.rufStallSprite.begin(), a.rufStallSprite.begin() + 70,
                         b.rufStallSprite.begin()));
  EXPECT_EQ(a.pieceImageA, b.pieceImageA);
  EXPECT_EQ(a.pieceImageB, b.pieceImageB);
  // Likewise only the first 6 of the 10 words count.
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
    // Text after the last CR LF is kept as a line of its own, while a final CR LF adds no empty
    // line: "a\r\nb\r\n" gives two lines.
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
    // Every line gets an ending, so this restores the text given to linesOf only if that ended in
    // CR LF.
    text += line + "\r\n";
  }
  return text;
}

std::string textRow(const Machine& m, int row) {
  // Rows count from 1 and take 41 characters in the grid, of which 40 are returned: row 3 starts
  // at 82.
  return m.screen.textGrid().substr((row - 1) * 41, 40);
}

std::string savedText(int seed) {
  Rig rig;
  fillGame(rig.g.s, seed);
  saveGame(rig.g);
  return readFile(rig.folder.path() / "data");
}

void setItem(std::vector<std::string>& lines, int line, int item, const std::string& value) {
  std::vector<std::string> items;
  std::stringstream in(lines[line - 1]);
  // Splits at every comma, even one inside quotes. Setting item 2 of "5,6,7" to "9" gives "5,9,7";
  // the line and the item must exist, as neither index is checked.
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

std::vector<std::string> othersIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != "data") {
      names.push_back(entry.path().filename().string());
    }
  }
  // A directory is listed in no set order, so sorting makes the result comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zf::test
