// The small displays of the play field: cash lines, stock grids, Hyam Mighty's slide.
#include "frame/status.h"

#include <string>

#include "platform/numbers.h"

namespace zf {
namespace {

// Slots a stock grid can show: ten columns of six, the last column one short.
constexpr int kGridSlots = 59;

}  // namespace

void printStatusText(Game& g, int row, int column, std::string_view text) {
  const int room = kTextColumns - column;  // columns from `column` to 39
  if (room <= 0) {
    return;
  }
  if (static_cast<int>(text.size()) > room) {
    text = text.substr(0, static_cast<std::size_t>(room));
  }
  g.m.screen.locate(row, column);
  g.m.screen.printItems({text});
}

void showCash(Game& g, int co) {
  // Company 2's line ends in column 40 when the figure has five digits; only blanks fall
  // there, so the line is cut before them and the field never scrolls.
  const std::string line = "Cash" + printedForm(g.s.cash(co)) + "   ";
  printStatusText(g, 24, 21 * co - 15, line);
}

void stockMark(Game& g, int co, int slot, int xOffset, int mark) {
  if (slot < 1 || slot > kGridSlots) {
    return;
  }
  const int column = (slot + 5) / 6;
  int x = 3 * column + xOffset + 22;
  const int y = 47 - 3 * ((slot - 1) % 6);
  if (co == 2) {
    // Company 2's store is company 1's mirrored about the middle of the screen.
    x = 324 - x;
  }
  g.m.screen.plot(x, y, 3);
  g.m.screen.drawPath(g.s.markDraw[mark]);
}

void slideHyam(Game& g, int x0, int x1, int step, int y) {
  int p = x0;
  // The first pass erases and redraws him at x0, so he flickers once before he moves.
  for (int x = x0; step >= 0 ? x <= x1 : x >= x1; x += step) {
    g.m.screen.putImagesXor(p, y, g.s.hyamSprite, x, y, g.s.hyamSprite);
    p = x;
    g.m.speaker.soundTone(45, 0.05f);
    // The short idle count between steps is left out: the game's pace is the tone's.
  }
}

}  // namespace zf
