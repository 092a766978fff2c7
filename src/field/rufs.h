// The Ruf sellers: docking, haggling, buying, and the Rufs on the field.
#pragma once

#include "frame/game.h"

namespace zf {

void tryDock(Game& g);
void dock(Game& g);
void undock(Game& g);
void showRufPrice(Game& g);
void buyRufs(Game& g);
void pickUpRuf(Game& g, int slot);
void haggle(Game& g);
void priceSeller(Game& g);
void priceAllSellers(Game& g);

}  // namespace zf
