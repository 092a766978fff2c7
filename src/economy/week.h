// The week end and the new week: what is stopped, stored, judged and set up again.
#pragma once

#include "frame/game.h"

namespace zf {

void weekEnd(Game& g);
void newWeek(Game& g);
void setUpWeek(Game& g);
void saveStorePictures(Game& g);
void erasePiece(Game& g, int co);

}  // namespace zf
