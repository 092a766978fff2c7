// The three small helpers: a random integer and the piece's distances on one axis.
#include "frame/helpers.h"

#include "platform/numbers.h"

namespace zf {
namespace {

Int absolute(Int v) { return v < 0 ? static_cast<Int>(-v) : v; }

}  // namespace

Int FNR(Game& g, int n) {
  g.s.fnrN = static_cast<Int>(n);
  // The product is worked in single precision, as the game's reals are.
  const Real drawn = g.m.rng.next() * static_cast<Real>(g.s.fnrN);
  return static_cast<Int>(static_cast<int>(floorReal(drawn)) + 1);
}

Int FNDX(Game& g, int x) {
  g.s.fnX = static_cast<Int>(x);
  return absolute(static_cast<Int>(g.s.pieceX[g.s.co] - g.s.fnX));
}

Int FNDY(Game& g, int y) {
  g.s.fnY = static_cast<Int>(y);
  return absolute(static_cast<Int>(g.s.pieceY[g.s.co] - g.s.fnY));
}

}  // namespace zf
