// The redraw of a company's piece, shared by a move step and a stall's dock and undock.
#include "frame/piece.h"

namespace zf {

void redrawPiece(Game& g, int co) {
  State& s = g.s;
  Screen& screen = g.m.screen;
  if (s.pieceFrame[co] == 1) {
    screen.putImage(s.oldX[co], s.oldY[co], s.pieceImageA, PutAction::Xor);
    screen.putImage(s.pieceX[co], s.pieceY[co], s.pieceImageB, PutAction::Xor);
  } else if (s.pieceFrame[co] == 2) {
    screen.putImage(s.oldX[co], s.oldY[co], s.pieceImageB, PutAction::Xor);
    screen.putImage(s.pieceX[co], s.pieceY[co], s.pieceImageA, PutAction::Xor);
  }
  s.pieceFrame[co] = static_cast<Int>(3 - s.pieceFrame[co]);
}

}  // namespace zf
