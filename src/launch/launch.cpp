// The launch offer, the shield test, the flight and the winner, and the forced landing. (stub until built)
#include "launch/launch.h"

namespace zf {

void launchOffer(Game&) {}
void openingLanding(Game&) {}
void flightScene(Game&) {}

}  // namespace zf
