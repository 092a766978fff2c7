// The moving pictures of the field, where the game drew them.
#include "computer/sight.h"

namespace zf::computer {

// Copies one company's moving pictures out of the game state; the picture pointers refer into `g`,
// which must outlive the Sight.
Sight sightOf(const Game& g, int company) {
  const State& s = g.s;
  Sight sight;
  sight.pieceImages[0] = &s.pieceImageA;
  sight.pieceImages[1] = &s.pieceImageB;
  // From here the Sight keeps its defaults, but for the two picture pointers already set.
  if (s.whatIfMode != 0 || !g.m.screen.graphicsMode()) {
    return sight;
  }
  for (int c = 1; c <= 2; ++c) {
    sight.pieces[c] = {s.pieceX[c], s.pieceY[c], s.dirX[c], s.dirY[c]};
    sight.pieceFrameB[c] = s.pieceFrame[c] == 2;
  }
  // Company 1 has slots 1 to 5, company 2 slots 6 to 10; x 0 means no Ruf to show.
  for (int i = 5 * company - 4; i <= 5 * company; ++i) {
    if (s.rufX[i] != 0) {
      sight.rufs.push_back({s.rufX[i], s.rufY[i]});
    }
  }
  sight.buyerWalking = s.buyerActive == 1 && s.buyerX > 0;
  sight.buyerX = s.buyerX;
  sight.canShown = s.auctionActive == 1;
  sight.canOffset = s.canOffset;
  sight.clockX = s.clockX;
  sight.lampLit = s.conveyorOn[company] == 1;
  return sight;
}

}  // namespace zf::computer
