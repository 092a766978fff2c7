// The weekly price entry against the countdown.
#pragma once

#include "frame/game.h"

namespace zf {

void priceEntry(Game& g);
void showPrice(Game& g);

}  // namespace zf
