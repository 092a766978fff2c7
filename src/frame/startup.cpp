// The start-up sequence (a placeholder until the game's routines land: polls until "_").
#include "frame/startup.h"

namespace zf {

void startUp(Game& g) {
  g.m.screen.enterGraphicsMode();
  for (;;) {
    g.s.key = g.m.keyboard.pollKey();
    if (g.s.key == "_") {
      g.m.stopProgram();
    }
    g.m.pace(Pace::TickLoop);
  }
}

}  // namespace zf
