// A company's piece on the play field: where a docked one stands, and the redraw of a step.
#pragma once

#include "frame/game.h"

namespace zf {

// A piece docked at a Ruf seller's stall stands at this y, below the play area, so no move
// step takes it anywhere; the plunger and the up key find it docked by this y.
constexpr Int kDockedY = 163;

// Reads pieceFrame[co], oldX/oldY[co], pieceX/pieceY[co]; sets pieceFrame[co].
// Redraws company co's piece as a move step does: the image on screen goes (XOR) at the old
// place and the other image comes at the new one. A pieceFrame other than 1 or 2 (from a
// saved file) draws nothing and still switches to 3 - pieceFrame.
void redrawPiece(Game& g, int co);

}  // namespace zf
