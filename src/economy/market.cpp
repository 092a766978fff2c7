// The buyers: their walk along the top, their valuation of both offers, the sale. (stub until built)
#include "economy/market.h"

namespace zf {

void startBuyer(Game&) {}
void stepBuyer(Game&) {}
void drawBuyerFrame(Game&, int) {}

}  // namespace zf
