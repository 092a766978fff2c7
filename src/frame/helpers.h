// The three small helpers: a random integer and the piece's distances on one axis.
#pragma once

#include "frame/game.h"

namespace zf {

Int FNR(Game& g, int n);
Int FNDX(Game& g, int x);
Int FNDY(Game& g, int y);

}  // namespace zf
