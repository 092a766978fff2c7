// The small displays of the play field: cash lines, stock grids, Hyam Mighty's slide.
#pragma once

#include <string_view>

#include "frame/game.h"

namespace zf {

// Reads cash(co).
// The company's cash line at row 24: "Cash", the figure, three blanks to wipe a longer one.
void showCash(Game& g, int co);
// Reads markDraw.
// Mark 1..5 of markDraw in slot 1..59 of the company's stock grid shifted by xOffset
// (0: Rufs held; 71: Synannas in stock). Any other slot draws nothing.
void stockMark(Game& g, int co, int slot, int xOffset, int mark);
// Hyam Mighty's y on the play field, where he stands at his auctions and walks on and off.
constexpr int kHyamFieldY = 100;

// Reads hyamSprite.
// Hyam Mighty, on screen at (x0, y), slides to x1 in steps of `step`, flickering once in place
// first; he stays at the last x the steps reach.
void slideHyam(Game& g, int x0, int x1, int step, int y);

// Prints a status text at (row, column) of the play field without a line break, dropping
// whatever would reach column 40: a character there wraps the cursor, and on rows 24 and 25
// that scrolls the whole field up.
void printStatusText(Game& g, int row, int column, std::string_view text);

}  // namespace zf
