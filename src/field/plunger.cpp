// What the plunger does where the piece stands, and advertising. (stub until built)
#include "field/plunger.h"

namespace zf {

void plungerAction(Game&) {}
void advertise(Game&) {}

}  // namespace zf
