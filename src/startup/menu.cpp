// The game menu with the level choice, and the pause. (stub until built)
#include "startup/menu.h"

namespace zf {

void gameMenu(Game&) {}
void pauseGame(Game&) {}

}  // namespace zf
