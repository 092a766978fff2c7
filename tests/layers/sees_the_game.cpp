// A file beside the game that uses the game and the machine as the game may: it compiles in
// every layer on the game's side, which shows that the refusals beside it come from the
// layer's walls and not from the probe's own flags.
#include "frame/game.h"

namespace zf {

void probeDrawsOnTheScreen(Game& g) { g.m.screen.printItems({"PROBE"}, true); }

}  // namespace zf
