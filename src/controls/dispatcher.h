// The keyboard dispatcher: one key a pass, the pieces' moves and the painting of shields.
#pragma once

#include "frame/game.h"

namespace zf {

void dispatchTick(Game& g);

}  // namespace zf
