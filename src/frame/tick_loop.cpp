// The main tick loop: one pass is one tick of game time, and every interval of the game is a
// count of passes.
#include "frame/tick_loop.h"

#include "controls/dispatcher.h"
#include "economy/market.h"
#include "economy/week.h"
#include "field/auction.h"
#include "field/conveyors.h"
#include "field/rufs.h"
#include "frame/helpers.h"
#include "platform/numbers.h"

namespace zf {
namespace {

constexpr PassRoutines kGameRoutines{
    dispatchTick, haggle,  stepConveyors, weekEnd,   newWeek,
    startBuyer,   stepCan, openAuction,   stepBuyer,
};

// The game's relational tests are all worked out before a statement acts; plain bools
// combined with & keep every part of a condition, and its random draw, in the pass.
bool remainder(Int value, Int divisor, Int wanted) { return intMod(value, divisor) == wanted; }

// A company bound to a seller that has not bought this week haggles on its own remainder.
[[gnu::always_inline]] inline void haggleFor(Game& g, const PassRoutines& r, Int company) {
  State& s = g.s;
  const bool bound = s.sellerOf[company] > 0;
  const bool notBought = s.costPerRuf(company) == 0;
  const bool due = remainder(s.tick, s.haggleInterval, company);
  if (bound & notBought & due) {
    s.co = company;
    s.itemIndex = s.sellerOf[company];
    r.haggle(g);
  }
}

// The pass in line where it is called: from the game's own table the routines are plain
// calls the compiler sees, not calls through pointers.
[[gnu::always_inline]] inline void passSteps(Game& g, const PassRoutines& r) {
  State& s = g.s;

  // 1. At most one key, and the pieces whose period is due.
  r.dispatchTick(g);

  // 2, 3. Touching pieces crawl; a random pass lets them stride again.
  s.co = 1;
  const bool closeX = FNDX(g, s.pieceX[2]) < 6;
  const bool closeY = FNDY(g, s.pieceY[2]) < 6;
  if (closeX & closeY) {
    s.baseStep = 2;
  }
  if (FNR(g, 370) == 4) {
    s.baseStep = 6;
  }

  // 4, 5. Haggling: remainder 1 for company 1 and 2 for company 2, never in the same pass.
  haggleFor(g, r, 1);
  haggleFor(g, r, 2);

  // 6, 7. The conveyors and the week clock.
  if (remainder(s.tick, s.conveyorInterval, 0)) {
    r.stepConveyors(g);
  }
  if (remainder(s.tick, 170, 1)) {
    stepWeekClock(g);
  }

  // 8, 9. The count of the week; it ends on equality only.
  advanceClocks(g);
  if (s.tick == s.weekTicks) {
    s.weekNumber = static_cast<Int>(s.weekNumber + 1);
    s.tick = 0;
    r.weekEnd(g);
  }

  // 10. Both players have left the prediction machine: the new week starts in this pass,
  // before the buyer, auction and storm steps look at whatIfMode.
  if (s.whatIfDone == 1) {
    s.whatIfLeft[1] = 0;
    s.whatIfLeft[2] = 0;
    s.whatIfDone = 0;
    s.whatIfMode = 0;
    s.tick = 1;
    r.newWeek(g);
  }

  // 11. A new buyer.
  {
    const bool due = remainder(s.tick, s.buyerInterval, 0);
    const bool noBuyer = s.buyerActive == 0;
    const bool playing = s.whatIfMode == 0;
    if (due & noBuyer & playing) {
      r.startBuyer(g);
    }
  }

  // 12. The paint can creeps toward the high bidder.
  if (remainder(s.bidTimer, s.bidStepInterval, 1)) {
    r.stepCan(g);
  }

  // 13. A paint auction: the draw is made in every pass.
  {
    const bool drawn = FNR(g, s.auctionOdds) == 4;
    const bool noAuction = s.auctionActive == 0;
    const bool playing = s.whatIfMode == 0;
    if (drawn & noAuction & playing) {
      r.openAuction(g);
    }
  }

  // 14. The buyer's walk step.
  if (remainder(s.tick, s.buyerStepInterval, 0)) {
    r.stepBuyer(g);
  }

  // 15. A Zinger storm: the draw is made in every pass, five times rarer than an auction.
  {
    const bool drawn = FNR(g, static_cast<Int>(5 * s.auctionOdds)) == 3;
    const bool allowed = s.stormsAllowed == 1;
    const bool playing = s.whatIfMode == 0;
    if (drawn & allowed & playing) {
      zingerStorm(g);
    }
  }
}

}  // namespace

const PassRoutines& gameRoutines() { return kGameRoutines; }

void tickLoop(Game& g) {
  for (;;) {
    passSteps(g, kGameRoutines);
    g.m.pace(Pace::TickLoop);
  }
}

void tickPass(Game& g) { passSteps(g, kGameRoutines); }
void tickPass(Game& g, const PassRoutines& r) { passSteps(g, r); }

void advanceClocks(Game& g) {
  State& s = g.s;
  // The pass of the bid counts too: the can's first step falls in it.
  if (s.bidTimer > 0) {
    s.bidTimer = static_cast<Int>(s.bidTimer + 1);
  }
  s.tick = static_cast<Int>(s.tick + 1);
}

void stepWeekClock(Game& g) {
  State& s = g.s;
  g.m.screen.putImage(s.clockX, 5, s.markerSprite, PutAction::Xor);
  s.clockX = static_cast<Int>(s.clockX + 2);
  g.m.screen.putImage(s.clockX, 5, s.markerSprite, PutAction::Xor);
}

void zingerStorm(Game& g) {
  State& s = g.s;
  Screen& screen = g.m.screen;
  // Foreground: the zaps are heard, one after the other, before play goes on.
  g.m.speaker.playMusic("mf");
  s.stormsAllowed = 0;
  for (int colour = 1; colour <= 7; ++colour) {
    screen.setColours(colour);
  }
  screen.setColours(0);
  for (int strike = 1; strike <= 10; ++strike) {
    const int d = 176 * FNR(g, 2) - 176;  // 0 strikes store 1, 176 store 2
    const int y = FNR(g, 18) + 57;
    const int x = FNR(g, 60) + d + 41;
    screen.unplot(x, y);
    for (int f = 999; f >= 99; f -= 70) {
      g.m.speaker.soundTone(f, 0.1f);
    }
  }
  // Black with the intensity switch on, as the play field is drawn.
  screen.setColours(16);
  g.m.speaker.playMusic("mb");
}

}  // namespace zf
