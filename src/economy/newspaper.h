// The weekly newspaper and the coming week's event.
#pragma once

#include "frame/game.h"

namespace zf {

// Reads newsEvent; sets loopJ (the event drawn) and what the event changes: cash,
// rufSurcharge, stormsAllowed, buyersPerWeek or paintBasePrice.
void showNewspaper(Game& g);

}  // namespace zf
