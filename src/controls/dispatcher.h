// The keyboard dispatcher: one key a pass, the pieces' moves and the painting of shields.
#pragma once

#include "frame/game.h"

namespace zf {

// First in every pass of the tick loop: reads at most one key into key and acts on it; then,
// unless the prediction machine is open, gives each piece whose period is due its move step.
void dispatchTick(Game& g);

}  // namespace zf
