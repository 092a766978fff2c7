// Hyam Mighty's paint auction: bids, the creeping can, the winner's paint. (stub until built)
#include "field/auction.h"

namespace zf {

void openAuction(Game&) {}
void placeBid(Game&) {}
void stepCan(Game&) {}
void toggleCan(Game&) {}
void closeAuction(Game&) {}
void newAuctionPrice(Game&) {}
void showPaintPrice(Game&) {}

}  // namespace zf
