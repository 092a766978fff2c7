// What the eye follows on the play field: the pictures that move (the pieces, the company's
// Rufs, the buyer, the paint can, the week clock's star, the conveyor's lamp). Each is a
// picture the screen shows at that moment, taken where the game drew it rather than searched
// for among the pixels; the tests show that the screen holds each picture at that place.
#pragma once

#include "computer/view.h"
#include "frame/game.h"

namespace zf::computer {

struct Sight {
  PieceView pieces[3];               // 1, 2: where each piece is drawn and the way it goes
  bool pieceFrameB[3] = {};          // which of the piece's two pictures is on the screen
  const Image* pieceImages[2] = {};  // the piece's two pictures, as the game draws them
  RufsSeen rufs;                     // the company's own Rufs lying on the field
  bool buyerWalking = false;
  int buyerX = 0;
  bool canShown = false;  // the paint can in front of Hyam Mighty
  int canOffset = 0;      // its steps from the middle
  int clockX = 0;         // the week clock's star
  bool lampLit = false;   // the company's conveyor lamp
};

// The moving pictures as the game has drawn them for `company` to see; only for the field
// and the price entry (elsewhere they are not on the screen and the sight is empty).
Sight sightOf(const Game& game, int company);

}  // namespace zf::computer
