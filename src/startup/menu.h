// The game menu with the level choice, and the pause.
#pragma once

#include "frame/game.h"

namespace zf {

void gameMenu(Game& g);
void pauseGame(Game& g);

}  // namespace zf
