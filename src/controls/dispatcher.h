// The keyboard dispatcher: one key a pass, the pieces' moves and the painting of shields.
#pragma once

#include "frame/game.h"

namespace zf {

// Reads the keyboard, whatIfMode, tick and the pieces; sets key, co, the pieces' moves,
// saveRequested, and tick (held at 0 in the machine, or ended by the save key).
// First in every pass of the tick loop: reads at most one key into key and acts on it; then,
// unless the prediction machine is open, gives each piece whose period is due its move step.
void dispatchTick(Game& g);

}  // namespace zf
