// The three small helpers: a random integer and the piece's distances on one axis.
#pragma once

#include "frame/game.h"

namespace zf {

// Sets fnrN. A random integer 1..n from the one generator.
Int FNR(Game& g, int n);
// Reads co, pieceX[co]; sets fnX. The piece's distance from x.
Int FNDX(Game& g, int x);
// Reads co, pieceY[co]; sets fnY. The piece's distance from y.
Int FNDY(Game& g, int y);

}  // namespace zf
