// The WHAT IF prediction machine between the weeks, and the profit formula.
#pragma once

#include "frame/game.h"

namespace zf {

void whatIfOpen(Game& g);
void whatIfSelectRow(Game& g, int co, int step);
void whatIfAdjust(Game& g, int co, int step);
void whatIfLeave(Game& g, int co);
void computeProfit(Game& g, int co);

}  // namespace zf
