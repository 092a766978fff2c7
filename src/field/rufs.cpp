// The Ruf sellers: docking, haggling, buying, and the Rufs on the field. (stub until built)
#include "field/rufs.h"

namespace zf {

void tryDock(Game&) {}
void dock(Game&) {}
void undock(Game&) {}
void showRufPrice(Game&) {}
void buyRufs(Game&) {}
void pickUpRuf(Game&, int) {}
void haggle(Game&) {}
void priceSeller(Game&) {}
void priceAllSellers(Game&) {}

}  // namespace zf
