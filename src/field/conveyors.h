// The conveyors that turn held Rufs into Synannas in the stores.
#pragma once

#include "frame/game.h"

namespace zf {

// Reads co; sets conveyorOn[co]. Company co's conveyor starts, its lamp lit.
void switchConveyorOn(Game& g);
// Reads companyCount, conveyorOn, conveyorPos, conveyorDir, rufsHeld; sets co, the same
// conveyor values, rufsHeld, stock, madeTally. One step of each running conveyor.
void stepConveyors(Game& g);
// Reads co, conveyorPos[co]. Puts company co's conveyor marker with XOR.
void toggleConveyorMark(Game& g);

}  // namespace zf
