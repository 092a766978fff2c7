// The figures table's row names and the buyer frames by number.
#include "frame/state.h"

namespace zf {

// Gives the game state two lookups by number: figure rows to names, and buyer frames to images.
// The empty slot 0 lets a FigureRow value index the names directly, so kCash (6) finds "cash". The
// names must keep that enum's order, because stateJson uses them as its keys.
const char* const kFigureRowNames[kFigureRows + 1] = {"",
                                                      "price",
                                                      "unitsSold",
                                                      "rufsBought",
                                                      "costPerRuf",
                                                      "advertising",
                                                      "cash",
                                                      "stock",
                                                      "rufsHeld",
                                                      "paint",
                                                      "madeTally",
                                                      "spareFigure",
                                                      "predictedProfit",
                                                      "realProfit",
                                                      "unitFactor"};

Image& State::buyerWalk(int k) {
  Image* frames[7] = {&buyerWalk0, &buyerWalk1, &buyerWalk2, &buyerWalk3,
                      &buyerWalk4, &buyerWalk5, &buyerWalk6};
  // The second remainder brings a negative k into 0..6: -1 gives -1, then 6; 7 wraps to 0.
  return *frames[((k % 7) + 7) % 7];
}

// Casting const away is sound here because the shared lookup writes nothing.
const Image& State::buyerWalk(int k) const { return const_cast<State*>(this)->buyerWalk(k); }

}  // namespace zf
