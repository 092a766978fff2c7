// The week-end profit graph of both companies.
#include "controls/graph.h"

#include "platform/numbers.h"

namespace zf {
namespace {

// The lowest tone the speaker takes.
constexpr int kLowestTone = 37;

int panelOffset(int co) { return 160 * co - 160; }

// Row i of marks or dots, four pixels apart from y 166 up.
int rowY(int i) { return 170 - 4 * i; }

}  // namespace

void showFigureLine(Game& g, int label, int figureRow) {
  Screen& screen = g.m.screen;
  g.m.speaker.soundTone(800, 1.0f);
  for (int c = 1; c <= 2; ++c) {
    const int column = 20 * (c - 1) + 2;
    screen.locate(23, column);
    screen.printItems({spaces(16)});
    screen.locate(23, column);
    screen.printItems({g.s.figureLabel[label], ":", static_cast<int>(g.s.figure[c][figureRow])});
  }
}

void graphTally(Game& g, int x0, int figureRow) {
  Screen& screen = g.m.screen;
  for (int co = 1; co <= 2; ++co) {
    g.s.co = static_cast<Int>(co);
    const int p = panelOffset(co);
    for (int i = 1; i <= g.s.figure[co][figureRow]; ++i) {
      g.m.speaker.playMusic("p64l64n60");
      screen.plot(p + x0, rowY(i), 3);
      screen.drawPath("u1r1d1");
    }
  }
  g.m.speaker.playMusic("p1");
}

void graphArea(Game& g, int x0, int rowsFigure, int dotsFigure, int sign) {
  Screen& screen = g.m.screen;
  for (int co = 1; co <= 2; ++co) {
    g.s.co = static_cast<Int>(co);
    const int p = panelOffset(co);
    for (int i = 1; i <= g.s.figure[co][rowsFigure]; ++i) {
      for (int j = 1; j <= g.s.figure[co][dotsFigure]; ++j) {
        screen.plot(p + x0 + sign * j, rowY(i), 1);
      }
    }
  }
  g.m.speaker.playMusic("p1p24");
}

void graphCount(Game& g, int x0, int rowsFigure, int dotsFigure, int sign, int barColour) {
  Screen& screen = g.m.screen;
  Speaker& speaker = g.m.speaker;
  for (int co = 1; co <= 2; ++co) {
    g.s.co = static_cast<Int>(co);
    const int p = panelOffset(co);
    Int& profit = g.s.realProfit(co);
    for (int i = 1; i <= g.s.figure[co][rowsFigure]; ++i) {
      // From the end of each row back toward the bar, bottom row first.
      for (int j = g.s.figure[co][dotsFigure]; j >= 1; --j) {
        speaker.playMusic("mb");
        int tone = roundToInt(static_cast<Real>(profit) * 0.5f + 3000.0f);
        // A loss of 5928 or more would ask for a tone the speaker cannot make; it holds at
        // the lowest one instead of stopping the game.
        if (tone < kLowestTone) {
          tone = kLowestTone;
        }
        speaker.soundTone(tone, 0.05f);
        screen.unplot(p + x0 + sign * j, rowY(i));
        profit = static_cast<Int>(profit + sign);
        const int y = roundToInt(170.0f - static_cast<Real>(profit) * 0.5f);
        screen.drawLine(p + 70, y, p + 74, y, barColour);
      }
    }
  }
  speaker.playMusic("mfp1");
}

void profitGraph(Game& g) {
  State& st = g.s;
  Screen& screen = g.m.screen;
  screen.clearScreen();
  screen.enterGraphicsMode();
  st.realProfit(1) = 0;
  st.realProfit(2) = 0;
  g.m.speaker.playMusic("mf");

  screen.drawBox(0, 0, 314, 192, 3);
  for (int co = 1; co <= 2; ++co) {
    const int p = panelOffset(co);
    screen.drawBox(p + 69, 8, p + 75, 170, 3);
    screen.drawBox(p + 7, 4, p + 144, 188, 3);
    screen.locate(2, co == 1 ? 3 : 23);
    screen.printItems({"Profit"});
    screen.drawLine(p + 8, 172, p + 144, 172, 3);
  }
  screen.floodFill(1, 91, 2, 3);

  // Units, then the takings they brought: the bar rises in colour 1.
  showFigureLine(g, 2, kUnitsSold);
  graphTally(g, 76, kUnitsSold);
  showFigureLine(g, 1, kPrice);
  graphArea(g, 77, kUnitsSold, kPrice, +1);
  graphCount(g, 77, kUnitsSold, kPrice, +1, 1);

  // Rufs and what they cost: the bar is wiped downward in colour 0.
  showFigureLine(g, 3, kRufsBought);
  graphTally(g, 67, kRufsBought);
  showFigureLine(g, 4, kCostPerRuf);
  graphArea(g, 67, kRufsBought, kCostPerRuf, -1);
  graphCount(g, 67, kRufsBought, kCostPerRuf, -1, 0);

  // Advertising: the unit factor is always 1, so its dollars make one row.
  showFigureLine(g, 5, kAdvertising);
  graphArea(g, 66, kUnitFactor, kAdvertising, -1);
  graphCount(g, 66, kUnitFactor, kAdvertising, -1, 0);

  // The counted profit stays in realProfit for the rest of the week end.
  showFigureLine(g, 6, kRealProfit);
  g.m.speaker.playMusic("p1p1mb");
}

}  // namespace zf
