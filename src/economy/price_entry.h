// The weekly price entry against the countdown.
#pragma once

#include "frame/game.h"

namespace zf {

// Reads the keyboard, the store pictures; sets key, co, tmpB, priceTimer and both prices.
// Both players set their prices against a countdown of 60.
void priceEntry(Game& g);
// Reads co, tmpB; sets price(co) (moved by tmpB, never below 1). Prints company co's price.
void showPrice(Game& g);

}  // namespace zf
