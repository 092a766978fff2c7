// The title screen.
#pragma once

#include "frame/game.h"

namespace zf {

// Sets loopI, loopJ, tmpB, titleSlideLen, slideStepIn, buyerX, buyerOldX.
// The banner, the notice of the keys, the title slid in letter by letter to its tune while
// nine buyers walk in along the top.
void showTitle(Game& g);
// Reads loopJ (the column), tmpB (the letter), titleTune; sets slideStepIn.
// One slide step of the current letter of both title lines, with its note.
void titleStep(Game& g);

}  // namespace zf
