// The prediction award at the week end.
#pragma once

#include "frame/game.h"

namespace zf {

void judgePredictions(Game& g);
void predictionAward(Game& g);
void drawPaintCans(Game& g, int j);

}  // namespace zf
