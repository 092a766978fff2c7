// The launch offer, the shield test, the flight and the winner, and the forced landing.
#pragma once

#include "frame/game.h"

namespace zf {

void launchOffer(Game& g);
void openingLanding(Game& g);
void flightScene(Game& g);

}  // namespace zf
