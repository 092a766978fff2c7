// The conveyors that turn held Rufs into Synannas in the stores. (stub until built)
#include "field/conveyors.h"

namespace zf {

void switchConveyorOn(Game&) {}
void stepConveyors(Game&) {}
void toggleConveyorMark(Game&) {}

}  // namespace zf
