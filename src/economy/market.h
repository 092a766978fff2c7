// The buyers: their walk along the top, their valuation of both offers, the sale.
#pragma once

#include "frame/game.h"

namespace zf {

void startBuyer(Game& g);
void stepBuyer(Game& g);
// Walk frame k = 1..7: the previous image off at buyerOldX, the next one on at buyerX.
void drawBuyerFrame(Game& g, int k);
// What a Synanna of quality q is worth to a buyer, in dollars; also left in dealValue.
Int valueOfQuality(Game& g, Real q);
// Leaves in saleCompany the company the buyer at the middle buys from, 0 for none.
void chooseSeller(Game& g);
void completeSale(Game& g);
void drawSaleLines(Game& g, int co, int colour);

}  // namespace zf
