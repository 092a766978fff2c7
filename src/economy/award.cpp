// The prediction award at the week end.
#include "economy/award.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "controls/whatif.h"
#include "frame/status.h"
#include "platform/numbers.h"

namespace zf {
namespace {

// A stack taller than this would start above the top of the screen.
constexpr int kMostCans = 23;

}  // namespace

void judgePredictions(Game& g) {
  State& s = g.s;
  for (int co = 1; co <= 2; ++co) {
    s.co = static_cast<Int>(co);
    computeProfit(g, co);
    const Int miss = static_cast<Int>(s.realProfit(co) - s.predictedProfit(co));
    s.predictionError[co] = static_cast<Int>(std::abs(static_cast<int>(miss)));
  }
  // Equal errors favour company 1, and only the closer company is judged: if it fails, the
  // other one gets nothing either.
  s.co = 1;
  if (s.predictionError[2] < s.predictionError[1]) {
    s.co = 2;
  }
  if (s.predictionError[s.co] > 100 || s.realProfit(s.co) < 25) {
    s.co = 0;
  }
}

void drawPaintCans(Game& g, int co) {
  State& s = g.s;
  s.paintCans = roundToInt(static_cast<Real>(s.paint(co)) / 150.0f);
  // The stack stops at the top of the screen rather than ending the game there.
  const int cans = std::min<int>(s.paintCans, kMostCans);
  for (int i = 1; i <= cans; ++i) {
    g.m.speaker.playMusic("mfl16n48mb");
    g.m.screen.putImage(180 * co - 140, 140 - 6 * i, s.paintCanSprite, PutAction::Pset);
  }
}

void predictionAward(Game& g) {
  State& s = g.s;
  Screen& screen = g.m.screen;
  Speaker& speaker = g.m.speaker;
  judgePredictions(g);
  const int winner = s.co;
  if (winner == 0) {
    screen.clearScreen();
    return;
  }

  screen.clearScreen();
  screen.locate(23, 13);
  screen.printItems({"Hyam Mighty"});
  screen.putImage(20, 150, s.hyamSprite, PutAction::Xor);
  slideHyam(g, 20, 110, 1, 150);
  for (int i = 0; i <= 1; ++i) {
    screen.locate(2, 20 * i + 4);
    screen.printItems({"Company", i + 1});
  }
  screen.locate(18, 15);
  screen.printItems({std::string(1, '\x1b'), "Paint", std::string(1, '\x1a')});
  drawPaintCans(g, 1);
  drawPaintCans(g, 2);
  speaker.playMusic("mfp1p1mb");

  for (int i = 0; i <= 1; ++i) {
    const int j = i + 1;
    screen.locate(5, 20 * i + 1);
    screen.printItems({"Real Profit=", static_cast<int>(s.realProfit(j))});
    screen.locate(7, 20 * i + 1);
    screen.printItems({"Prediction=", static_cast<int>(s.predictedProfit(j))});
  }
  speaker.playMusic("mfl8n30p8l12n28n26p12l12n25p12n23p12n26p12n23p12l12n18n18l4n18mb");
  screen.locate(12, 9);
  screen.printItems({"Good work, Co.", winner});
  screen.locate(14, 9);
  screen.printItems({"YOUR AWARD: $100"});
  s.cash(winner) = static_cast<Int>(s.cash(winner) + 100);
  speaker.playMusic("mfp1p1p1p1mb");
  screen.clearScreen();
}

}  // namespace zf
