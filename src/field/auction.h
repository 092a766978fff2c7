// Hyam Mighty's paint auction: bids, the creeping can, the winner's paint.
#pragma once

#include "frame/game.h"

namespace zf {

void openAuction(Game& g);
void placeBid(Game& g);
void stepCan(Game& g);
void toggleCan(Game& g);
void closeAuction(Game& g);
void newAuctionPrice(Game& g);
void showPaintPrice(Game& g);

}  // namespace zf
