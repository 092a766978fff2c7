// The main tick loop: one pass is one tick of game time.
#pragma once

#include "frame/game.h"

namespace zf {

[[noreturn]] void tickLoop(Game& g);
void advanceClocks(Game& g);
void stepWeekClock(Game& g);
void zingerStorm(Game& g);

}  // namespace zf
