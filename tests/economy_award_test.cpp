// The prediction award: who is judged, the limits, the award screen and the paint cans.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/award.h"
#include "support/images.h"
#include "support/test_host.h"

namespace zf {
namespace {

using test::solidImage;

// Gives a company figures whose week's profit is p.
void setProfit(State& s, int co, int p) {
  // Clearing all five figures first keeps an earlier setting from adding to the profit. A gain
  // then becomes one unit sold at price p, and a loss one Ruf costing -p, so p has to lie within
  // -32767..32767.
  for (int r = kPrice; r <= kAdvertising; ++r) {
    s.figure[co][r] = 0;
  }
  if (p >= 0) {
    s.price(co) = static_cast<Int>(p);
    s.unitsSold(co) = 1;
  } else {
    s.rufsBought(co) = 1;
    s.costPerRuf(co) = static_cast<Int>(-p);
  }
}

void prepare(State& s) {
  s.hyamSprite = solidImage(63, 21, 1);
  s.paintCanSprite = solidImage(11, 13, 3);
  // The two balances differ so that a payment to the wrong company shows. Paint of 50 is too
  // little for a can, so the award screen draws none unless a test sets more.
  s.cash(1) = 1000;
  s.cash(2) = 2000;
  s.paint(1) = 50;
  s.paint(2) = 50;
}

// A winner of 0 means that nobody is paid. The errors are the distances between real and predicted
// profit, without sign.
struct JudgeCase {
  const char* name;
  int real1, predicted1, real2, predicted2;
  int winner;
  int error1, error2;
};

TEST(JudgePredictions, TheCloserCompanyWinsWithinTheLimits) {
  // The company with the smaller error is picked first, company 1 on a tie, and only that one is
  // then tested for an error of at most 100 and a profit of at least 25. So with errors 10 and 10
  // and profits 10 and 50 nobody wins, although company 2 would pass the test. With predictions of
  // 0 the error equals the profit, so the smaller profit is judged.
  const JudgeCase cases[] = {
      {"error 100 and profit 25 win", 25, 125, 0, 500, 1, 100, 500},
      {"error 101 loses", 25, 126, 0, 500, 0, 101, 500},
      {"profit 24 loses", 24, 24, 0, 500, 0, 0, 500},
      {"a negative profit never wins", -50, -50, 0, 500, 0, 0, 500},
      {"company 2 closer and good", 300, 0, 90, 80, 2, 300, 10},
      {"equal errors judge company 1", 30, 40, 50, 60, 1, 10, 10},
      {"equal errors: company 2 cannot win", 10, 20, 50, 60, 0, 10, 10},
      {"only the closer one is tested", 50, 100, 10, 10, 0, 50, 0},
      {"first week: the smaller profit is judged", 200, 0, 60, 0, 2, 200, 60},
      {"first week: the smaller profit too small", 200, 0, 20, 0, 0, 200, 20},
      {"prediction above the profit", 40, -60, 0, 1000, 1, 100, 1000},
  };
  for (const JudgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::Rig rig;
    State& s = rig.g.s;
    // Only the figures are set, not realProfit, so judgePredictions has to work the profits out
    // itself.
    setProfit(s, 1, c.real1);
    setProfit(s, 2, c.real2);
    s.predictedProfit(1) = static_cast<Int>(c.predicted1);
    s.predictedProfit(2) = static_cast<Int>(c.predicted2);
    judgePredictions(rig.g);
    EXPECT_EQ(s.co, c.winner);
    EXPECT_EQ(s.realProfit(1), c.real1);
    EXPECT_EQ(s.realProfit(2), c.real2);
    EXPECT_EQ(s.predictionError[1], c.error1);
    EXPECT_EQ(s.predictionError[2], c.error2);
  }
}

// A headless host that keeps the text grid each time the game waits, to see a screen that
// is cleared before the routine returns.
class WatchingHost : public HeadlessHost {
 public:
  WatchingHost() : HeadlessHost(HeadlessOptions{}) {}
  // Each wait overwrites the last grid, so after the routine returns the one from its final wait
  // remains. The grid is taken before the base class waits, and skipped while no screen is
  // attached.
  void waitUntil(PitTicks until, bool wakeOnKey) override {
    if (screen() != nullptr) {
      lastGrid = screen()->textGrid();
    }
    HeadlessHost::waitUntil(until, wakeOnKey);
  }
  std::string lastGrid;
};

// The machine is built on the host and the game on the machine, so the members must stay in this
// order.
struct WatchedRig {
  WatchedRig() : m(host), g(m) { prepare(g.s); }
  WatchingHost host;
  Machine m;
  Game g;
};

TEST(PredictionAward, PaysTheWinnerAndShowsBothCompanies) {
  WatchedRig rig;
  State& s = rig.g.s;
  // The errors are 300 and 10, so company 2 is judged and, with a profit of 90, gets the 100.
  setProfit(s, 1, 300);
  setProfit(s, 2, 90);
  s.predictedProfit(1) = 0;
  s.predictedProfit(2) = 80;
  rig.m.screen.enterGraphicsMode();
  predictionAward(rig.g);
  EXPECT_EQ(s.co, 2);
  EXPECT_EQ(s.cash(1), 1000);
  EXPECT_EQ(s.cash(2), 2100);

  // What stood on the screen during the last pause, before it was cleared.
  const std::string& grid = rig.host.lastGrid;
  // A grid row is 40 characters and a line break, hence the step of 41. Rows count from 1, but the
  // offsets passed to substr count from 0.
  auto row = [&](int r) { return grid.substr(static_cast<std::size_t>((r - 1) * 41), 40); };
  EXPECT_EQ(row(2).substr(3, 10), "Company 1 ");
  EXPECT_EQ(row(2).substr(23, 10), "Company 2 ");
  EXPECT_EQ(row(5).substr(0, 17), "Real Profit= 300 ");
  EXPECT_EQ(row(5).substr(20, 16), "Real Profit= 90 ");
  EXPECT_EQ(row(7).substr(0, 14), "Prediction= 0 ");
  EXPECT_EQ(row(7).substr(20, 15), "Prediction= 80 ");
  EXPECT_EQ(row(12).substr(8, 17), "Good work, Co. 2 ");
  EXPECT_EQ(row(14).substr(8, 16), "YOUR AWARD: $100");
  EXPECT_EQ(row(18).substr(15, 5), "Paint");
  EXPECT_EQ(row(23).substr(12, 11), "Hyam Mighty");

  // Left cleared, in the play field's graphics mode.
  EXPECT_TRUE(rig.m.screen.graphicsMode());
  std::string blank;
  for (int r = 0; r < 25; ++r) {
    blank += std::string(40, ' ') + "\n";
  }
  EXPECT_EQ(rig.m.screen.textGrid(), blank);
  EXPECT_EQ(rig.m.screen.pointColour(110, 150), 0);
}

TEST(PredictionAward, WithoutAWinnerOnlyClearsTheScreen) {
  test::Rig rig;
  State& s = rig.g.s;
  prepare(s);
  setProfit(s, 1, 300);
  // With no predictions made the errors are 300 and 200. Company 2 is closer but still over the
  // limit of 100, so its good profit does not help.
  setProfit(s, 2, 200);
  rig.m.screen.enterGraphicsMode();
  // A single dot to be wiped, proving that the screen is cleared even when there is no award to
  // show.
  rig.m.screen.plot(5, 5, 3);
  predictionAward(rig.g);
  EXPECT_EQ(s.co, 0);
  EXPECT_EQ(s.cash(1), 1000);
  EXPECT_EQ(s.cash(2), 2000);
  EXPECT_EQ(rig.m.screen.pointColour(5, 5), 0);
  EXPECT_TRUE(rig.host.timeline().empty());
}

struct CanCase {
  int paint;
  int cans;   // the stack the paint is worth
  int drawn;  // the cans that fit on the screen
};

TEST(DrawPaintCans, OneCanPerHundredAndFiftyRoundedAndAtMost23) {
  // Halves round up: 75 / 150 = 0.5 gives 1 can and 225 / 150 = 1.5 gives 2, while 224 stays at 1.
  // s.paintCans keeps the full count, even -2 or 218; only the drawing stops at 23.
  const CanCase cases[] = {
      {50, 0, 0},    {75, 1, 1},     {224, 1, 1},    {225, 2, 2},      {0, 0, 0},
      {-300, -2, 0}, {3450, 23, 23}, {3525, 24, 23}, {32767, 218, 23},
  };
  for (int j = 1; j <= 2; ++j) {
    for (const CanCase& c : cases) {
      SCOPED_TRACE("company " + std::to_string(j) + ", paint " + std::to_string(c.paint));
      test::Rig rig;
      State& s = rig.g.s;
      prepare(s);
      s.paint(j) = static_cast<Int>(c.paint);
      rig.m.screen.enterGraphicsMode();
      ASSERT_NO_THROW(drawPaintCans(rig.g, j));
      EXPECT_EQ(s.paintCans, c.cans);
      const Screen& screen = rig.m.screen;
      // The stacks start at x 40 for company 1 and x 220 for company 2.
      const int x = 180 * j - 140;
      for (int i = 1; i <= c.drawn; ++i) {
        // Can i has its top at 140 - 6 * i: the first at y 134, the 23rd at y 2. A 24th would
        // start at y -4, above the screen, which is where the limit comes from.
        EXPECT_EQ(screen.pointColour(x, 140 - 6 * i), 3) << "can " << i;
        EXPECT_EQ(screen.pointColour(x + 10, 140 - 6 * i), 3) << "can " << i;
      }
      // A can is 11 pixels wide, so x + 10 is its last column and x + 11 must be black.
      EXPECT_EQ(screen.pointColour(x + 11, 146), 0);
      // With a full stack the next place is off the screen, so it is checked only for shorter
      // ones.
      if (c.drawn < 23) {
        EXPECT_EQ(screen.pointColour(x, 140 - 6 * (c.drawn + 1)), 0);
      }
      EXPECT_EQ(screen.pointColour(x, 0), 0);
      EXPECT_EQ(screen.pointColour(x, 1), 0);
      // One n48 (988 Hz) for each can drawn.
      int tones = 0;
      for (const ToneSpan& t : rig.host.timeline()) {
        if (t.frequency != 0) {
          EXPECT_EQ(t.frequency, 988);
          ++tones;
        }
      }
      EXPECT_EQ(tones, c.drawn);
    }
  }
}

}  // namespace
}  // namespace zf
