// The main tick loop: one pass is one tick of game time.
#pragma once

#include "frame/game.h"

namespace zf {

// The routines of other groups that a pass calls, kept in one table so that a test can put
// watchers in their places and see when, and with which state, each is called.
struct PassRoutines {
  void (*dispatchTick)(Game&);
  void (*haggle)(Game&);
  void (*stepConveyors)(Game&);
  void (*weekEnd)(Game&);
  void (*newWeek)(Game&);
  void (*startBuyer)(Game&);
  void (*stepCan)(Game&);
  void (*openAuction)(Game&);
  void (*stepBuyer)(Game&);
};

// The game's own routines.
const PassRoutines& gameRoutines();

// Runs passes for ever, each paced by the platform; never returns.
[[noreturn]] void tickLoop(Game& g);
// One pass: the fifteen steps of a tick, in their order.
void tickPass(Game& g);
void tickPass(Game& g, const PassRoutines& routines);

void advanceClocks(Game& g);
void stepWeekClock(Game& g);
void zingerStorm(Game& g);

}  // namespace zf
