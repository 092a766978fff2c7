// The conveyors that turn held Rufs into Synannas in the stores.
#pragma once

#include "frame/game.h"

namespace zf {

void switchConveyorOn(Game& g);
void stepConveyors(Game& g);
void toggleConveyorMark(Game& g);

}  // namespace zf
