// What the plunger does where the piece stands, and advertising.
#pragma once

#include "frame/game.h"

namespace zf {

void plungerAction(Game& g);
void advertise(Game& g);

}  // namespace zf
