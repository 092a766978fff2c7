// The title screen.
#pragma once

#include "frame/game.h"

namespace zf {

void showTitle(Game& g);

}  // namespace zf
