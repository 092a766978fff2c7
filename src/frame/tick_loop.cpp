// The main tick loop: one pass is one tick of game time. (stub until built)
#include "frame/tick_loop.h"

namespace zf {

void tickLoop(Game& g) {
  for (;;) {
    g.m.pace(Pace::TickLoop);
  }
}
void advanceClocks(Game&) {}
void stepWeekClock(Game&) {}
void zingerStorm(Game&) {}

}  // namespace zf
