// A game-side file that reads the real clock through the machine's host: it must not compile.
#include "frame/game.h"

namespace zf {

PitTicks probeReadsTheClock(Game& g) { return g.m.host.now(); }

}  // namespace zf
