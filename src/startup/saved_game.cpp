// The saved game file "data". (stub until built)
#include "startup/saved_game.h"

namespace zf {

void saveGame(Game&) {}
void loadGame(Game&) {}

}  // namespace zf
