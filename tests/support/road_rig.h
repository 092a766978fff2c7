// A headless rig for the road of a Synanna: the field's tables, plain test images, and the
// means to foresee and steer the random draws.
#pragma once

#include <functional>
#include <vector>

#include "support/images.h"
#include "support/test_host.h"

namespace zf::test {

// The start-up's own tuning constants, tables and starting figures (a fresh game: each
// company at cash 1200, price 40, quality 2.0), on a cleared screen, with plain images in
// place of the pictures so that a test can tell each by its pixels.
struct RoadRig : Rig {
  explicit RoadRig(std::string_view keyScript = "");

  State& s() { return g.s; }
  int pixel(int x, int y) const { return m.screen.pointColour(x, y); }
  // Whether every pixel of the rectangle has the colour.
  bool areaIs(int x, int y, int width, int height, int colour) const;
};

// The value the next FNR(n) will give, leaving the generator as it was.
Int peekFNR(Game& g, int n);

// Moves the generator on until `wanted` holds for its next draws (it may peek with peekFNR);
// false when it does not within `limit` values.
bool steerDraws(Game& g, const std::function<bool(Game&)>& wanted, int limit = 100000);
// The common case: the next FNR(n) gives `value`.
bool steerFNR(Game& g, int n, int value);

// Records where the generator stands and, later, replays the draws made since then.
class DrawReplay {
 public:
  explicit DrawReplay(Game& g) : g_(g), saved_(g.m.rng) {}
  // The draws FNR(n1), FNR(n2), ... as they came from the saved place; the generator is
  // left where it was when this was called.
  std::vector<Int> draws(const std::vector<int>& ns);
  // How many raw values the generator has given since the saved place (up to `limit`).
  int valuesTaken(int limit = 1000) const;

 private:
  Game& g_;
  Random saved_;
};

}  // namespace zf::test
