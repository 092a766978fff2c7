// The title screen.
#pragma once

#include "frame/game.h"

namespace zf {

// The banner, the notice of the keys, the title slid in letter by letter to its tune while
// nine buyers walk in along the top.
void showTitle(Game& g);
// One slide step of the current letter of both title lines, with its note.
void titleStep(Game& g);

}  // namespace zf
