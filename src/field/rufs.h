// The Ruf sellers: docking, haggling, buying, and the Rufs on the field.
#pragma once

#include "frame/game.h"

namespace zf {

// Reads co, pieceX[co], cash(co), rufPrice, sellerOf; sets itemIndex. Docks company co at
// the first seller near enough that is open, not the other's, and affordable.
void tryDock(Game& g);
// Reads co, itemIndex, rufSellerX; sets pieceX/pieceY/oldX/oldY[co], pieceFrame[co],
// sellerOf[co]. Company co docks at seller itemIndex.
void dock(Game& g);
// Reads co; sets pieceY[co], pieceFrame[co]. Company co walks out of its stall.
void undock(Game& g);
// Reads itemIndex, rufPrice; sets sellerCol. Prints seller itemIndex's price on its stall.
void showRufPrice(Game& g);
// Reads co, itemIndex, rufPrice, rufX/rufY; sets cash(co), rufsBought(co), costPerRuf(co),
// rufX, rufY. Company co buys a Ruf for each empty slot of its five.
void buyRufs(Game& g);
// Reads co, rufQuality[co], rufsHeld(co); sets rufX/rufY[slot], rufsHeld(co), quality[co].
// Company co picks up the Ruf of its slot.
void pickUpRuf(Game& g, int slot);
// Reads co, itemIndex, pieceY[co]; sets rufPrice[itemIndex], sellerOf[co], rufSurcharge.
// Seller itemIndex, bound to company co, lowers its price a dollar, or shuts; a company that
// has walked out is let go.
void haggle(Game& g);
// The part of a seller's asking price its Rufs' quality makes: the quality to the power 3.1.
// The game's one real power, so its result bits are tested for every quality a seller has.
Real rufBasePrice(Int quality);
// Reads itemIndex, rufSellerQuality, rufSurcharge; sets rufPrice[itemIndex]. A new asking
// price for seller itemIndex.
void priceSeller(Game& g);
// Sets itemIndex (6 at the end) and every rufPrice. A new asking price for every seller.
void priceAllSellers(Game& g);

}  // namespace zf
