// The three small helpers: a random integer and the piece's distances on one axis. Called
// several times in every pass of the tick loop, so they are inline here.
#pragma once

#include "frame/game.h"
#include "platform/numbers.h"

namespace zf {

// Sets fnrN. A random integer 1..n from the one generator.
inline Int FNR(Game& g, int n) {
  g.s.fnrN = static_cast<Int>(n);
  // The product is worked in single precision, as the game's reals are.
  const Real drawn = g.m.rng.next() * static_cast<Real>(g.s.fnrN);
  // The floor of a draw for a positive n is its whole part, one conversion: the pass makes
  // three draws, and a floor in single precision is a dozen instructions where the
  // processor has none for it.
  const int whole = drawn >= 0.0f ? static_cast<int>(drawn) : static_cast<int>(floorReal(drawn));
  return static_cast<Int>(whole + 1);
}

// Reads co, pieceX[co]; sets fnX. The piece's distance from x.
inline Int FNDX(Game& g, int x) {
  g.s.fnX = static_cast<Int>(x);
  const Int d = static_cast<Int>(g.s.pieceX[g.s.co] - g.s.fnX);
  return d < 0 ? static_cast<Int>(-d) : d;
}

// Reads co, pieceY[co]; sets fnY. The piece's distance from y.
inline Int FNDY(Game& g, int y) {
  g.s.fnY = static_cast<Int>(y);
  const Int d = static_cast<Int>(g.s.pieceY[g.s.co] - g.s.fnY);
  return d < 0 ? static_cast<Int>(-d) : d;
}

}  // namespace zf
