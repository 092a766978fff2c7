// Reading the screen as the eye reads it: a character in a text cell, a number printed on
// the screen, and the marks of the stores' stock grids.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace zf::computer {

// Whether the cell (row, column) shows the character: in text mode its code; in graphics
// mode its glyph in colour 3 on black, compared eight pixels at a time.
bool cellShows(const Screen& screen, int row, int column, char c);
bool textAt(const Screen& screen, int row, int column, std::string_view text);

// The number printed from (row, column): blanks before it, a minus sign, then its digits;
// at most `width` cells, ended by a blank or by the width. None when no digit stands there
// or something drawn over it may hide part of it.
std::optional<int> numberAt(const Screen& screen, int row, int column, int width);

// The pixels of text rows as they were when last read, so that a row that shows the same as
// before need not be read again.
class RowMemo {
 public:
  // Whether text row `row` (1..25) of a graphics screen shows what it showed when this was
  // last asked about it; it then remembers what the row shows now.
  bool unchanged(const Screen& screen, int row);
  void clear();

 private:
  std::array<std::vector<std::uint8_t>, kTextRows + 1> rows_;
};

// Marks in one of a store's grids (xOffset 0: the Rufs held, 71: the Synannas in stock),
// counted slot by slot as they fill; a grid shows 59 at most.
int gridMarks(const Screen& screen, int company, int xOffset);
// The shape of the mark in slot n of the Ruf grid: the quality 1..3 of that Ruf (0: empty).
int rufMarkQuality(const Screen& screen, int company, int n);

}  // namespace zf::computer
