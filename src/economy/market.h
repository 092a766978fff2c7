// The buyers: their walk along the top, their valuation of both offers, the sale.
#pragma once

#include "frame/game.h"

namespace zf {

void startBuyer(Game& g);
void stepBuyer(Game& g);
void drawBuyerFrame(Game& g, int k);

}  // namespace zf
