// Reading the screen as the eye reads it: a character in a text cell, a number printed on
// the screen, and the marks of the stores' stock grids.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "platform/screen.h"

namespace zf::computer {

// What the graphics cells showed when last read, each read again only once the screen may
// have changed in that cell: the glyph rows of a cell that holds colour 3 on black only.
class CellMemo {
 public:
  // The cell's glyph rows (top row in the highest byte, a lit pixel a bit); none when it
  // holds anything but colour 3 on black.
  std::optional<std::uint64_t> pattern(const Screen& screen, int row, int column);
  void forget() { cells_ = {}; }

 private:
  struct Kept {
    std::uint64_t at = 0;
    std::uint64_t pattern = 0;
    bool read = false;
    bool plain = false;  // colour 3 on black only
  };
  std::array<Kept, kTextRows * kTextColumns> cells_{};
};

// Whether the cell (row, column) shows the character: in text mode its code; in graphics
// mode its glyph in colour 3 on black, compared eight pixels at a time. With `memo`, a cell
// that has not changed since it was last read is not read again.
bool cellShows(const Screen& screen, int row, int column, char c, CellMemo* memo = nullptr);
bool textAt(const Screen& screen, int row, int column, std::string_view text,
            CellMemo* memo = nullptr);

// The number printed from (row, column): blanks before it, a minus sign, then its digits;
// at most `width` cells, ended by a blank or by the width. None when no digit stands there
// or something drawn over it may hide part of it.
std::optional<int> numberAt(const Screen& screen, int row, int column, int width,
                            CellMemo* memo = nullptr);

// A box of text cells, rows and columns as for locate.
struct Cells {
  int row1 = 1, column1 = 1, row2 = 1, column2 = 1;
};
// The cells that hold the pixels (x1, y1)..(x2, y2).
constexpr Cells cellsUnder(int x1, int y1, int x2, int y2) {
  return {y1 / 8 + 1, x1 / 8 + 1, y2 / 8 + 1, x2 / 8 + 1};
}

// When a part of the screen was last read, so that it is read again only once the screen may
// have changed there (the screen notes each cell's last change); what was read from it
// before is what it would read now.
class PartSeen {
 public:
  // Whether the cells may have changed since the last time this was asked; always after
  // forget(). It then notes the screen's version, and counts a read when it answers yes.
  bool changed(const Screen& screen, std::initializer_list<Cells> parts) {
    bool again = !seen_;
    for (const Cells& c : parts) {
      again = again || screen.changedSince(at_, c.row1, c.column1, c.row2, c.column2);
    }
    return noted(screen, again);
  }
  // The same for the cells column1..column2 of one row, the most common part.
  bool changed(const Screen& screen, int row, int column1, int column2) {
    const bool again = !seen_ || (screen.rowChangedAt(row) > at_ &&
                                  screen.changedSince(at_, row, column1, row, column2));
    return noted(screen, again);
  }
  void forget() { seen_ = false; }
  // How often it answered yes: the part was read afresh.
  std::uint64_t reads() const { return reads_; }

 private:
  bool noted(const Screen& screen, bool again) {
    seen_ = true;
    at_ = screen.version();
    reads_ += again ? 1 : 0;
    return again;
  }

  std::uint64_t at_ = 0;
  std::uint64_t reads_ = 0;
  bool seen_ = false;
};

// A slot's corner in a store's grid (see the stock marks): columns of six from the bottom up.
struct Slot {
  int x = 0, y = 0;
};
constexpr Slot slotOf(int company, int xOffset, int n) {
  const int column = (n + 5) / 6;
  const int x = 3 * column + xOffset + 22;
  const int y = 47 - 3 * ((n - 1) % 6);
  return {company == 1 ? x : 324 - x, y};
}

// Marks in one of a store's grids (xOffset 0: the Rufs held, 71: the Synannas in stock),
// counted slot by slot as they fill; a grid shows 59 at most.
int gridMarks(const Screen& screen, int company, int xOffset);
// The cells that hold every pixel gridMarks and rufMarkQuality look at in that grid: every
// slot, and a pixel above and to the right of it, where a mark's shape is read.
constexpr Cells gridCells(int company, int xOffset) {
  int left = kScreenWidth, right = 0, top = kScreenHeight, bottom = 0;
  for (int n = 1; n <= 59; ++n) {
    const Slot s = slotOf(company, xOffset, n);
    left = s.x < left ? s.x : left;
    right = s.x + 1 > right ? s.x + 1 : right;
    top = s.y - 1 < top ? s.y - 1 : top;
    bottom = s.y > bottom ? s.y : bottom;
  }
  return cellsUnder(left, top, right, bottom);
}
// The text rows that hold every grid's cells (all the columns of those rows).
constexpr Cells gridRows() {
  Cells rows{kTextRows, 1, 1, kTextColumns};
  for (const Cells& c : {gridCells(1, 0), gridCells(1, 71), gridCells(2, 0), gridCells(2, 71)}) {
    rows.row1 = c.row1 < rows.row1 ? c.row1 : rows.row1;
    rows.row2 = c.row2 > rows.row2 ? c.row2 : rows.row2;
  }
  return rows;
}
// The shape of the mark in slot n of the Ruf grid: the quality 1..3 of that Ruf (0: empty).
int rufMarkQuality(const Screen& screen, int company, int n);

}  // namespace zf::computer
