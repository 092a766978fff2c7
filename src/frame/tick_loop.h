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

// Reads bidTimer; sets tick and a running bidTimer.
void advanceClocks(Game& g);
// Reads clockX; sets clockX. The week clock's star moves on two pixels.
void stepWeekClock(Game& g);
// Sets stormsAllowed (0). Ten strikes knock paint off the shields.
void zingerStorm(Game& g);

}  // namespace zf
