// The prediction award at the week end.
#pragma once

#include "frame/game.h"

namespace zf {

// Reads the figures, predictedProfit; sets co (2 at the end), realProfit and
// predictionError of both companies.
void judgePredictions(Game& g);
// Reads the figures, predictedProfit, paint; sets realProfit, predictionError, cash of both
// companies, co. The award screen: Hyam Mighty pays the closer prediction.
void predictionAward(Game& g);
// Reads paint(co); sets paintCans. Company co's paint as a stack of cans.
void drawPaintCans(Game& g, int co);

}  // namespace zf
