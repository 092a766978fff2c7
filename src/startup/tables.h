// The set-up of the starting figures, the constant and text tables and the images.
#pragma once

#include "frame/game.h"

namespace zf {

void setUpTables(Game& g);

}  // namespace zf
