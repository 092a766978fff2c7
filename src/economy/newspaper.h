// The weekly newspaper and the coming week's event.
#pragma once

#include "frame/game.h"

namespace zf {

void showNewspaper(Game& g);

}  // namespace zf
