// The WHAT IF prediction machine between the weeks, and the profit formula.
#include "controls/whatif.h"

#include <string>

#include "platform/numbers.h"

namespace zf {
namespace {

constexpr unsigned char kLightShade = 176;
constexpr unsigned char kMediumShade = 177;

void putCharacter(Screen& screen, int row, int column, unsigned char code) {
  screen.locate(row, column);
  screen.printItems({std::string(1, static_cast<char>(code))});
}

// The selected row of a company: the counter only grows or shrinks, so the row runs round
// the five figures.
int selectedRow(const State& s, int co) { return intMod(s.whatIfSel[co], 5) + 1; }

// Row k of a company's panel. Nothing is cleared first, so a figure that got shorter keeps
// the old tail on screen; the players see it that way.
void drawRow(Game& g, int co, int k, bool highlighted) {
  Screen& screen = g.m.screen;
  if (highlighted) {
    screen.setColours(0, 7);
  } else {
    screen.setColours(7, 0);
  }
  const int row = 2 * k + 4;
  const int column = 19 * co - 16;
  screen.locate(row, column);
  screen.printItems({g.s.figureLabel[k]});
  screen.locate(row, column + 12);
  screen.printItems({static_cast<int>(g.s.figure[co][k])});
}

// Every profit the machine shows becomes the company's prediction for the next week end.
void showProfitLine(Game& g, int co) {
  Screen& screen = g.m.screen;
  screen.setColours(1, 0);
  screen.locate(18, 19 * co - 15);
  screen.printItems({"PROFIT =", static_cast<int>(g.s.realProfit(co))});
  g.s.predictedProfit(co) = g.s.realProfit(co);
}

}  // namespace

void computeProfit(Game& g, int co) {
  State& s = g.s;
  // Worked in 16 bits: a large week wraps round, as every figure of the game does. Each
  // product wraps on its own, so no sum of the two can pass the range of a C++ int.
  const Int sales = static_cast<Int>(s.price(co) * s.unitsSold(co));
  const Int rufCost = static_cast<Int>(s.rufsBought(co) * s.costPerRuf(co));
  s.realProfit(co) = static_cast<Int>(sales - rufCost - s.advertising(co));
}

void whatIfOpen(Game& g) {
  Screen& screen = g.m.screen;
  g.m.keyboard.flushKeyboard();
  screen.clearScreen();
  screen.enterTextMode();
  screen.setColours(7, 0);

  // Two boxes side by side sharing column 20; the medium shade goes on last so that it
  // covers the crossings.
  for (int row = 4; row <= 20; ++row) {
    for (int column : {1, 20, 39}) {
      putCharacter(screen, row, column, kLightShade);
    }
  }
  for (int column = 1; column <= 39; ++column) {
    putCharacter(screen, 4, column, kMediumShade);
    putCharacter(screen, 20, column, kMediumShade);
  }

  for (int co = 1; co <= 2; ++co) {
    g.s.co = static_cast<Int>(co);
    for (int k = 1; k <= 5; ++k) {
      drawRow(g, co, k, false);
    }
    computeProfit(g, co);
    // Shown at once, so a player who touches nothing predicts the week just ended.
    showProfitLine(g, co);
  }

  // The profit lines left the colour at 1 on 0; the titles take it as it is.
  screen.locate(1, 7);
  screen.printItems({"WHAT IF  Prediction Machine"});
  screen.locate(24, 8);
  screen.printItems({"Press PLUNGERS to leave"});
  screen.locate(22, 3);
  screen.printItems({"Use direction keys to change numbers"});
}

void whatIfSelectRow(Game& g, int step) {
  const int co = g.s.co;
  drawRow(g, co, selectedRow(g.s, co), false);
  Int& sel = g.s.whatIfSel[co];
  sel = static_cast<Int>(sel + step);
  // Up from row 1 stays on row 1 while the counter is 0; the counter is never reset, so
  // each company finds its row where it left it the week before.
  if (sel < 0) {
    sel = 0;
  }
  whatIfAdjust(g, 0);
}

void whatIfAdjust(Game& g, int step) {
  const int co = g.s.co;
  const int k = selectedRow(g.s, co);
  Int& value = g.s.figure[co][k];
  value = static_cast<Int>(value + step);
  if (value <= 0) {
    value = 0;
  }
  drawRow(g, co, k, true);
  computeProfit(g, co);
  showProfitLine(g, co);
}

void whatIfLeave(Game& g) {
  const int co = g.s.co;
  Screen& screen = g.m.screen;
  g.m.speaker.playMusic("n40n44");
  g.s.whatIfLeft[co] = 1;
  screen.setColours(25, 0);
  screen.locate(3, 19 * co - 11);
  screen.printItems({"Leave"});
  // The machine closes only once both have pressed; a second press just shows Leave again.
  if (g.s.whatIfLeft[3 - co] == 1) {
    g.s.whatIfDone = 1;
  }
}

}  // namespace zf
