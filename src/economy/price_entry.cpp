// The weekly price entry against the countdown. (stub until built)
#include "economy/price_entry.h"

namespace zf {

void priceEntry(Game&) {}
void showPrice(Game&) {}

}  // namespace zf
