// The buyers: their walk along the top, their valuation of both offers, the sale.
#pragma once

#include "frame/game.h"

namespace zf {

// Reads buyerCount, buyersPerWeek, price, quality, stock of both; sets buyerActive,
// buyerCount, buyerDeal, dealQuality, dealValue, co. A new buyer sets out, judging both offers.
void startBuyer(Game& g);
// Reads buyerStep, buyerX; sets buyerStep, buyerX, buyerOldX, buyerActive and, at the
// middle, what completeSale sets. One step of the buyer's walk.
void stepBuyer(Game& g);
// Reads buyerX, buyerOldX.
// Walk frame 1..7: the previous image off at buyerOldX, the next one on at buyerX.
void drawBuyerFrame(Game& g, int frame);
// Reads qualityValue; sets dealValue.
// What a Synanna of that quality is worth to a buyer, in dollars; also left in dealValue.
Int valueOfQuality(Game& g, Real quality);
// Reads buyerDeal, stock; sets saleCompany.
// Leaves in saleCompany the company the buyer at the middle buys from, 0 for none.
void chooseSeller(Game& g);
// Reads saleCompany, price; sets co, cash, stock, unitsSold of the seller, saleLineColor.
// The buyer at the middle buys one Synanna, or walks on.
void completeSale(Game& g);
// Reads storeLineX[co].
void drawSaleLines(Game& g, int co, int colour);

}  // namespace zf
