// The shield test: where on its way up each ship's shield gives out.
#include "launch/launch.h"

#include "frame/helpers.h"

namespace zf {

ShieldPoint randomShieldPoint(Game& g, int co) {
  ShieldPoint p;
  // Rows 28..51 of a ship on the ground: the band that the companies paint.
  p.y = static_cast<Int>(FNR(g, 24) + 147);
  p.x = static_cast<Int>(184 * co + FNR(g, 68) - 148);
  return p;
}

void shieldTest(Game& g) {
  // Both ships are tested, launched or not, so the draws are the same whoever launched.
  for (int c = 1; c <= 2; ++c) {
    Int height = 1;
    for (int h = 119; h >= 2; --h) {
      const ShieldPoint p = randomShieldPoint(g, c);
      const int colour = g.m.screen.pointColour(p.x, p.y);
      const Int r = FNR(g, 9);
      if (colour == 0 && r == 2) {
        height = static_cast<Int>(h);
        break;
      }
    }
    g.s.failHeight[c] = height;
  }
}

}  // namespace zf
