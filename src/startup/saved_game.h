// The saved game file "data".
#pragma once

#include "frame/game.h"

namespace zf {

void saveGame(Game& g);
void loadGame(Game& g);

}  // namespace zf
