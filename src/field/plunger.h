// What the plunger does where the piece stands, and advertising.
#pragma once

#include "frame/game.h"

namespace zf {

// Company co's button, pressed with its piece stopped and oldX, oldY at the piece. In the
// prediction machine it first records the company's leave.
void plungerAction(Game& g);
// One dollar of advertising for company co, when it has a dollar.
void advertise(Game& g);

}  // namespace zf
