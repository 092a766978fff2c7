// Hyam Mighty's paint auction: bids, the creeping can, the winner's paint.
#pragma once

#include "frame/game.h"

namespace zf {

// Reads canOffset; sets auctionActive. Opens an auction: the can appears over Hyam Mighty.
void openAuction(Game& g);
// Reads co, auctionActive, paintPrice; sets highBidder, paintPrice, bidTimer, canOffset.
// Company co bids, while an auction is open: the price goes up and the can comes back to the
// middle, to creep toward the new high bidder.
void placeBid(Game& g);
// Reads highBidder, canOffset; sets canOffset. The can creeps one step toward the bidder.
void stepCan(Game& g);
// Reads canOffset, auctioneerX. Puts the can with XOR where it stands; at the end of its
// creep the auction closes.
void toggleCan(Game& g);
// Reads highBidder, paintPrice; sets co (the bidder), cash(co), paint(co), auctionActive,
// bidTimer, canOffset. The bidder pays for and gets the paint.
void closeAuction(Game& g);
// Reads paintBasePrice; sets paintPrice, paintBasePrice. The week's opening paint price.
void newAuctionPrice(Game& g);
// Reads paintPrice, weekParity. Prints the paint price beside Hyam Mighty.
void showPaintPrice(Game& g);

}  // namespace zf
