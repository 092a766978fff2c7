// The program's entry: the start-up sequence, then the main tick loop, which never returns.
#pragma once

#include "frame/game.h"

namespace zf {

void startUp(Game& g);

}  // namespace zf
