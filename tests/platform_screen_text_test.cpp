// The modelled screen's modes, colours and printing: positions, fit test, number forms,
// wrap, newline and scroll, in both the graphics and the text mode.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/failure.h"
#include "platform/font.h"
#include "platform/screen.h"
#include "support/machine_failures.h"

namespace zf {
namespace {

using test::expectFailure;

// Prints on a modelled screen and reads the result back as text rows, character cells with their
// attributes, or pixel colours, together with the cursor and the version count. The screen starts
// in text mode, and the parameterized tests run once there and once in graphics mode, so both
// modes must place text alike. Rows and columns count from 1, pixels from 0. The printing tables
// share one screen among their cases and clear it first, so that no case depends on the one
// before.
std::string rowText(const Screen& s, int row) {
  // The grid holds 41 characters a row, 40 cells and a newline, so row 3 starts at 2 * 41 = 82.
  return s.textGrid().substr(static_cast<std::size_t>(row - 1) * (kTextColumns + 1), kTextColumns);
}

// The row as expected: the text at the column, blanks elsewhere.
std::string rowWith(int column, const std::string& text) {
  std::string row(kTextColumns, ' ');
  // The text must end by column 40, as "ABCD" at 37 does; a longer one would make the row grow
  // past its 40 cells and match nothing.
  row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return row;
}

class PrintingInBothModes : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      s.enterGraphicsMode();
    }
  }
  Screen s;
};

// One printing and what it leaves: a single row, whose text is padded with blanks and so may hold
// at most 40 characters, and the cursor afterwards.
struct PrintCase {
  const char* name;
  std::function<void(Screen&)> print;
  int row;           // the row to look at
  std::string text;  // what it must read
  int cursorRow, cursorColumn;
};

TEST_P(PrintingInBothModes, PutsItemsAtTheirPositions) {
  const PrintCase cases[] = {
      {"integer with its sign blank and trailing blank",
       [](Screen& s) {
         s.locate(5, 1);
         s.printItems({7});
       },
       5, " 7 ", 5, 4},
      {"negative integer",
       [](Screen& s) {
         s.locate(5, 1);
         s.printItems({-12});
       },
       5, "-12 ", 5, 5},
      {"largest and smallest integers",
       [](Screen& s) {
         s.locate(6, 1);
         s.printItems({32767, -32768});
       },
       6, " 32767 -32768 ", 6, 15},
      {"zero",
       [](Screen& s) {
         s.locate(6, 3);
         s.printItems({0});
       },
       6, "   0 ", 6, 6},
      {"items follow each other with nothing between",
       [](Screen& s) {
         s.locate(2, 6);
         // Strings get no blanks of their own: "Cash" fills columns 6 to 9, " 12 " fills 10 to 13
         // and "x" stands in 14.
         s.printItems({"Cash", 12, "x"});
       },
       2, "     Cash 12 x", 2, 15},
      {"a five-letter string at column 38 moves to the next row",
       [](Screen& s) {
         s.locate(10, 38);
         s.printItems({"ABCDE"});
       },
       11, "ABCDE", 11, 6},
      {"a string that just fits stays and the cursor wraps",
       [](Screen& s) {
         s.locate(10, 37);
         s.printItems({"ABCD"});
       },
       10, rowWith(37, "ABCD"), 11, 1},
      {"a number whose form with its trailing blank does not fit moves on",
       [](Screen& s) {
         s.locate(3, 38);
         s.printItems({123});
       },
       4, " 123 ", 4, 6},
      {"a number form that just fits stays",
       [](Screen& s) {
         s.locate(3, 37);
         s.printItems({12});
       },
       3, rowWith(37, " 12 "), 4, 1},
      {"a long string in column 1 is not moved but wraps",
       [](Screen& s) {
         s.locate(7, 1);
         // No row could hold 45 characters, so printing begins where it is: 40 fill row 7 and five
         // run into row 8.
         s.printItems({std::string(45, 'W')});
       },
       8, "WWWWW", 8, 6},
      {"the newline after the last item",
       [](Screen& s) {
         s.locate(4, 9);
         s.printItems({"A"}, true);
       },
       4, rowWith(9, "A"), 5, 1},
      {"an empty list with a newline only moves the cursor",
       [](Screen& s) {
         s.locate(4, 9);
         s.printItems({}, true);
       },
       4, "", 5, 1},
      {"spaces make no fit test and wipe what they cover",
       [](Screen& s) {
         s.locate(3, 1);
         s.printItems({"abcdef"});
         s.locate(2, 38);
         // Three blanks end row 2 and two wrap onto row 3, where they wipe "ab".
         s.printItems({spaces(5)});
       },
       3, "  cdef", 3, 3},
      {"spaces count modulo 40",
       [](Screen& s) {
         s.locate(1, 1);
         // 41 becomes one blank and 40 becomes none, so "y" follows "x" directly.
         s.printItems({spaces(41), "x", spaces(40), "y"});
       },
       1, " xy", 1, 4},
      {"writeNumber has no blanks and ends the line",
       [](Screen& s) {
         s.locate(9, 5);
         s.writeNumber(40);
       },
       9, rowWith(5, "40"), 10, 1},
      {"writeNumber of a negative number",
       [](Screen& s) {
         s.locate(9, 1);
         s.writeNumber(-32768);
       },
       9, "-32768", 10, 1},
      {"writeNumber makes no fit test",
       [](Screen& s) {
         s.locate(3, 39);
         // "12" fills columns 39 and 40 and "345" wraps, where printItems would have moved the
         // whole number down.
         s.writeNumber(12345);
       },
       4, "345", 5, 1},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    s.clearScreen();
    c.print(s);
    const std::string want = c.text + std::string(kTextColumns - c.text.size(), ' ');
    EXPECT_EQ(rowText(s, c.row), want);
    EXPECT_EQ(s.cursorRow(), c.cursorRow);
    EXPECT_EQ(s.cursorColumn(), c.cursorColumn);
  }
}

TEST_P(PrintingInBothModes, PrintsRealsInTheirShortestForm) {
  // Values keep seven significant digits: 1234567.8 rounds to 1234568, while 1e7 would need eight
  // and takes an exponent. At the small end 1e-8 is still written plainly and 1e-9 is not. The
  // float nearest to 1/30 is about .033333335, which is why its last digit is 4.
  const struct {
    float value;
    const char* form;
  } cases[] = {
      {1.5f, " 1.5 "},
      {0.5f, " .5 "},
      {2.0f, " 2 "},
      {-0.25f, "-.25 "},
      {1.0f / 3, " .3333333 "},
      {2.0f / 3, " .6666667 "},
      {1e7f, " 1E+07 "},
      {1.5e8f, " 1.5E+08 "},
      {1234567.8f, " 1234568 "},
      {1e-8f, " .00000001 "},
      {1e-9f, " 1E-09 "},
      {-2.5e-9f, "-2.5E-09 "},
      {1.0f / 30, " .03333334 "},
      {0.05f, " .05 "},
      {-1.0f / 81, "-.01234568 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    s.clearScreen();
    s.locate(12, 1);
    s.printItems({c.value});
    EXPECT_EQ(rowText(s, 12), rowWith(1, c.form));
    EXPECT_EQ(s.cursorColumn(), 1 + static_cast<int>(std::string(c.form).size()));
  }
}

// Marks rows 1..25 with the letters A..Y in column 1, so a scroll shows.
void markRows(Screen& s) {
  for (int r = 1; r <= kTextRows; ++r) {
    s.locate(r, 1);
    s.printItems({std::string(1, static_cast<char>('A' + r - 1))});
  }
}

// Leaving row 24 or row 25 downwards moves rows 2 to 24 up by one, blanks row 24 and puts the
// cursor there; row 25 stays as it is. Going from row 23 to 24 does not scroll.
TEST_P(PrintingInBothModes, ScrollsRowsOneTo24FromRows24And25Only) {
  const struct {
    const char* name;
    int row, column;
    const char* text;
    bool newline;
    bool scrolls;
    int cursorRow;
  } cases[] = {
      {"newline from row 24", 24, 5, "z", true, true, 24},
      {"newline from row 25", 25, 5, "z", true, true, 24},
      {"a character in column 40 of row 24", 24, 40, "z", false, true, 24},
      {"a character in column 40 of row 25", 25, 40, "z", false, true, 24},
      {"a character in column 40 of row 23", 23, 40, "z", false, false, 24},
      {"a newline from row 23", 23, 5, "z", true, false, 24},
      {"printing in row 25 without reaching its end", 25, 5, "zz", false, false, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.clearScreen();
    // The marks are single letters in column 1, so marking rows 24 and 25 does not itself cause a
    // scroll.
    markRows(s);
    s.locate(c.row, c.column);
    s.printItems({c.text}, c.newline);
    EXPECT_EQ(s.cursorRow(), c.cursorRow);
    EXPECT_EQ(s.cursorColumn(), c.scrolls || c.newline || c.column == 40 ? 1 : c.column + 2);
    if (c.scrolls) {
      EXPECT_EQ(rowText(s, 1)[0], 'B');
      EXPECT_EQ(rowText(s, 23)[0], 'X');
      EXPECT_EQ(rowText(s, 24), std::string(kTextColumns, ' '));
      // The printed character went up with its row, unless it stood in row 25.
      const int printedRow = c.row == 25 ? 25 : c.row - 1;
      EXPECT_EQ(rowText(s, printedRow)[c.column - 1], 'z');
    } else {
      EXPECT_EQ(rowText(s, 1)[0], 'A');
      EXPECT_EQ(rowText(s, 24)[0], 'X');
      EXPECT_EQ(rowText(s, c.row)[c.column - 1], 'z');
    }
    EXPECT_EQ(rowText(s, 25)[0], 'Y');
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, PrintingInBothModes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Graphics" : "Text"; });

TEST(ScreenPrinting, ScrollMovesTheGraphicsPictureOfRows1To24) {
  Screen s;
  s.enterGraphicsMode();
  s.plot(5, 20, 1);   // row 3
  s.plot(6, 186, 2);  // row 24
  s.plot(7, 195, 1);  // row 25
  s.locate(25, 1);
  s.printItems({}, true);
  EXPECT_EQ(s.pointColour(5, 12), 1);
  EXPECT_EQ(s.pointColour(5, 20), 0);
  EXPECT_EQ(s.pointColour(6, 178), 2);
  EXPECT_EQ(s.pointColour(6, 186), 0);
  EXPECT_EQ(s.pointColour(7, 195), 1);
}

TEST(ScreenPrinting, ScrollBlanksRow24InTheCurrentAttribute) {
  Screen s;
  s.setColours(14, 1);
  s.locate(24, 1);
  s.printItems({"x"}, true);
  for (int c = 1; c <= kTextColumns; ++c) {
    EXPECT_EQ(s.cellCharacter(24, c), ' ');
    // 0x1E is background 1 in the high four bits and foreground 14 in the low four: the new row
    // takes the colours in force, not the default ones.
    EXPECT_EQ(s.cellAttribute(24, c), 0x1E);
  }
  EXPECT_EQ(s.cellCharacter(23, 1), 'x');
}

// Printing replaces all 64 pixels of a cell: the glyph's set bits become colour 3 and the rest 0,
// so the colour 1 laid down beforehand must not show through.
TEST(ScreenPrinting, GraphicsGlyphIsColour3OnAClearedCell) {
  Screen s;
  s.enterGraphicsMode();
  s.fillBox(8, 8, 23, 15, 1);  // cells (2, 2) and (2, 3) in colour 1
  s.locate(2, 2);
  s.printItems({"A "});
  const Glyph& a = glyphOf('A');
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(s.pointColour(8 + x, 8 + y), (a[y] & (0x80 >> x)) ? 3 : 0) << x << "," << y;
      EXPECT_EQ(s.pointColour(16 + x, 8 + y), 0) << "the blank clears its cell";
    }
  }
}

TEST(ScreenPrinting, TextModeCellTakesTheCurrentAttribute) {
  Screen s;
  // Foreground 25 is 16 + 9: the 16 becomes the blink bit 0x80 and the 9 stays as the colour,
  // giving 0x80 | 0x20 | 9 = 0xA9.
  s.setColours(25, 2, 3);
  s.locate(3, 4);
  s.printItems({"Q"});
  EXPECT_EQ(s.cellCharacter(3, 4), 'Q');
  EXPECT_EQ(s.cellAttribute(3, 4), 0x80 | 2 << 4 | 9);
  // Arguments left out keep their values, so background 2 and border 3 remain; 7 has no 16 in it,
  // so the attribute becomes 0x27.
  s.setColours(7);
  s.printItems({"R"});
  EXPECT_EQ(s.cellAttribute(3, 5), 2 << 4 | 7) << "background kept, blink gone";
  EXPECT_EQ(s.border(), 3);
}

TEST(ScreenModes, GraphicsModeAgainKeepsThePicture) {
  Screen s;
  s.enterGraphicsMode();
  s.plot(10, 10, 2);
  s.setColours(3);
  s.locate(5, 5);
  // Taken after the drawing and the colour change, so an equal count later shows that the repeated
  // call itself counted as no change.
  const auto version = s.version();
  s.enterGraphicsMode();
  EXPECT_EQ(s.pointColour(10, 10), 2);
  EXPECT_EQ(s.backgroundColour(), 3);
  EXPECT_FALSE(s.intensity());
  EXPECT_EQ(s.cursorRow(), 5);
  EXPECT_EQ(s.version(), version);
}

// Going through text mode makes the difference: entering graphics mode from there drops the
// picture, the background and the cursor position, and puts the last point in the middle of the
// 320 by 200 picture.
TEST(ScreenModes, EnteringGraphicsModeFromTextStartsAfresh) {
  Screen s;
  s.enterGraphicsMode();
  s.plot(10, 10, 2);
  s.setColours(3);
  s.enterTextMode();
  s.locate(7, 7);
  s.enterGraphicsMode();
  EXPECT_EQ(s.pointColour(10, 10), 0);
  EXPECT_EQ(s.backgroundColour(), 0);
  EXPECT_TRUE(s.intensity());
  EXPECT_EQ(s.cursorRow(), 1);
  EXPECT_EQ(s.cursorColumn(), 1);
  EXPECT_EQ(s.lastPointX(), 160);
  EXPECT_EQ(s.lastPointY(), 100);
}

TEST(ScreenModes, ClearThenTextModeShowsABlankWhiteOnBlackScreen) {
  Screen s;
  s.setColours(14, 1);
  s.printItems({"left over"});
  s.enterGraphicsMode();
  s.printItems({"HELLO"});
  s.clearScreen();
  s.enterTextMode();
  EXPECT_FALSE(s.graphicsMode());
  EXPECT_EQ(s.foreground(), 7);
  EXPECT_EQ(s.textBackground(), 0);
  for (int r = 1; r <= kTextRows; ++r) {
    for (int c = 1; c <= kTextColumns; ++c) {
      ASSERT_EQ(s.cellCharacter(r, c), ' ');
      ASSERT_EQ(s.cellAttribute(r, c), 7);
    }
  }
  RgbFrame frame;
  s.render(frame, true);
  for (const Rgb p : frame) {
    ASSERT_EQ(p, 0u);
  }
}

TEST(ScreenModes, TextModeAgainChangesNothing) {
  Screen s;
  s.setColours(14, 1);
  s.printItems({"kept"});
  s.enterTextMode();
  EXPECT_EQ(s.cellCharacter(1, 1), 'k');
  EXPECT_EQ(s.foreground(), 14);
  EXPECT_EQ(s.cursorColumn(), 5);
}

TEST(ScreenModes, ClearScreenUsesTheCurrentAttributeAndResetsPositions) {
  Screen s;
  s.setColours(15, 4);
  s.locate(9, 9);
  s.clearScreen();
  EXPECT_EQ(s.cellAttribute(25, 40), 4 << 4 | 15);
  EXPECT_EQ(s.cursorRow(), 1);
  EXPECT_EQ(s.cursorColumn(), 1);
  s.enterGraphicsMode();
  s.fillBox(0, 0, 319, 199, 2);
  s.clearScreen();
  EXPECT_EQ(s.pointColour(319, 199), 0);
  EXPECT_EQ(s.lastPointX(), 160);
  EXPECT_EQ(s.lastPointY(), 100);
}

TEST(ScreenModes, GraphicsSetColoursSetsBackgroundAndIntensity) {
  // The background is the argument modulo 16, and intensity is on from 8 upwards: 17 gives
  // background 1 with intensity, 1 gives the same background without it.
  const struct {
    int a, background;
    bool intensity;
  } cases[] = {{0, 0, false},  {1, 1, false}, {7, 7, false}, {8, 8, true},
               {15, 15, true}, {16, 0, true}, {17, 1, true}};
  Screen s;
  s.enterGraphicsMode();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a);
    s.setColours(c.a);
    EXPECT_EQ(s.backgroundColour(), c.background);
    EXPECT_EQ(s.intensity(), c.intensity);
  }
}

TEST(ScreenModes, ArgumentsOutOfRangeAreIllegal) {
  const struct {
    const char* name;
    std::function<void(Screen&)> call;
  } cases[] = {
      {"row 0", [](Screen& s) { s.locate(0, 1); }},
      {"row 26", [](Screen& s) { s.locate(26, 1); }},
      {"column 0", [](Screen& s) { s.locate(1, 0); }},
      {"column 41", [](Screen& s) { s.locate(1, 41); }},
      {"foreground 32", [](Screen& s) { s.setColours(32); }},
      {"foreground -1", [](Screen& s) { s.setColours(-1); }},
      {"background 8", [](Screen& s) { s.setColours(std::nullopt, 8); }},
      {"border 16", [](Screen& s) { s.setColours(1, 0, 16); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    expectFailure(failure::kIllegalFunctionCall, [&] { c.call(s); });
  }
}

TEST(ScreenText, GridReadsBackPrintedTextInBothModes) {
  for (const bool graphics : {false, true}) {
    SCOPED_TRACE(graphics ? "graphics" : "text");
    Screen s;
    if (graphics) {
      s.enterGraphicsMode();
    }
    // The 95 characters from ' ' to '~' start in column 1, so they are not moved down but wrap:
    // 40, 40 and 15 over three rows.
    std::string all;
    for (int c = ' '; c <= '~'; ++c) {
      all += static_cast<char>(c);
    }
    s.printItems({all});
    s.locate(20, 3);
    s.printItems({"Cash", -250, "WHAT IF"});
    const std::string grid = s.textGrid();
    ASSERT_EQ(grid.size(), static_cast<std::size_t>(kTextRows * (kTextColumns + 1)));
    for (int r = 0; r < kTextRows; ++r) {
      EXPECT_EQ(grid[static_cast<std::size_t>(r) * (kTextColumns + 1) + kTextColumns], '\n');
    }
    EXPECT_EQ(grid.substr(0, 40), all.substr(0, 40));
    EXPECT_EQ(grid.substr(41, 40), all.substr(40, 40));
    EXPECT_EQ(rowText(s, 3), rowWith(1, all.substr(80)));
    // The minus takes the sign place, so nothing separates "Cash" from -250; the blank after it is
    // the number's trailing one.
    EXPECT_EQ(rowText(s, 20), rowWith(3, "Cash-250 WHAT IF"));
  }
}

// A graphics cell is judged by its pixels: one that a plot has altered no longer reads as its
// letter.
TEST(ScreenText, GridShowsUnreadableCellsAsQuestionMarks) {
  Screen text;
  text.printItems({std::string("\x0f\x1a\xb1")});
  EXPECT_EQ(rowText(text, 1), rowWith(1, "???"));

  Screen g;
  g.enterGraphicsMode();
  // The literal is split because "\x0fAB" would take A and B as further hex digits of the escape.
  g.printItems({std::string("\x0f") + "AB"});
  g.plot(8, 0, 1);      // a colour-1 pixel in the cell of A
  g.plot(23, 7, 3);     // one stray pixel in the cell of B
  g.plot(100, 100, 3);  // a lone pixel in an empty cell
  EXPECT_EQ(rowText(g, 1), rowWith(1, "???"));
  // Pixel 100 lies in cell 100 / 8 = 12 counted from 0, which is row 13 and index 12.
  EXPECT_EQ(rowText(g, 13)[12], '?');
}

// Moving or hiding the cursor is not counted, while printing, a mode change, a plot and a new
// graphics background each are.
TEST(ScreenText, VersionGrowsWithWhatIsShownOnly) {
  Screen s;
  auto v = s.version();
  s.locate(3, 3);
  s.hideCursor();
  EXPECT_EQ(s.version(), v);
  s.printItems({"x"});
  EXPECT_GT(s.version(), v);
  v = s.version();
  s.enterGraphicsMode();
  EXPECT_GT(s.version(), v);
  v = s.version();
  s.plot(1, 1);
  EXPECT_GT(s.version(), v);
  v = s.version();
  s.setColours(5);
  EXPECT_GT(s.version(), v);
}

}  // namespace
}  // namespace zf
