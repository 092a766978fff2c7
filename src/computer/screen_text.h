// Reading the screen as the eye reads it: a character in a text cell, a number printed on
// the screen, and the marks of the stores' stock grids.
#pragma once

#include <optional>
#include <string_view>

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

// Marks in one of a store's grids (xOffset 0: the Rufs held, 71: the Synannas in stock),
// counted slot by slot as they fill; a grid shows 59 at most.
int gridMarks(const Screen& screen, int company, int xOffset);
// The shape of the mark in slot n of the Ruf grid: the quality 1..3 of that Ruf (0: empty).
int rufMarkQuality(const Screen& screen, int company, int n);

}  // namespace zf::computer
