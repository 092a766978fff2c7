// The week end and the new week: what is stopped, stored, judged and set up again.
#pragma once

#include "frame/game.h"

namespace zf {

// Called by the tick loop in the pass whose tick reached weekTicks, after weekNumber has
// grown by one and tick is 0. Leaves the prediction machine open.
void weekEnd(Game& g);
// Called once both players have left the prediction machine: prices, every second week the
// survey and the launch offer, then the play field of the new week.
void newWeek(Game& g);
// The play field of a week and its weekly figures; also how a game's first week begins.
void setUpWeek(Game& g);
// Copies both store areas of the screen into store1Picture and store2Picture.
void saveStorePictures(Game& g);
// Puts the company's current piece image once more with XOR, which removes it.
void erasePiece(Game& g, int co);

}  // namespace zf
