// The road rig: the start-up's own tables, plain test images, and the foreseen random draws.
#include "support/road_rig.h"

#include <sstream>

#include "frame/helpers.h"
#include "frame/startup.h"
#include "startup/tables.h"

namespace zf::test {

RoadRig::RoadRig(std::string_view keyScript) : Rig(keyScript) {
  State& st = g.s;
  // The start-up's own set-up: its tuning constants first, then the tables; the screen
  // is cleared of the set-up's waiting message.
  setTuningConstants(g);
  setUpTables(g);
  m.screen.clearScreen();

  // Plain shapes, so that a test can tell every image by its pixels.
  st.rufSprite = solidImage(5, 5, 3);
  st.conveyorSprite = solidImage(3, 4, 2);
  st.markerSprite = solidImage(7, 7, 3);
  st.pieceImageA = solidImage(11, 15, 1);
  st.pieceImageB = solidImage(11, 15, 2);
  st.bannerSprite = solidImage(24, 8, 1);
  // The walk frames differ in height, so each one shows which it is.
  for (int k = 0; k <= 6; ++k) {
    Image frame = solidImage(16, 25, 0);
    const Image bar = solidImage(16, k + 1, 1 + k % 3);
    std::copy(bar.begin() + 2, bar.end(), frame.begin() + 2);
    st.buyerWalk(k) = frame;
  }
}

bool RoadRig::areaIs(int x, int y, int width, int height, int colour) const {
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      if (pixel(x + i, y + j) != colour) {
        return false;
      }
    }
  }
  return true;
}

Int peekFNR(Game& g, int n) {
  const Random saved = g.m.rng;
  const Int value = FNR(g, n);
  g.m.rng = saved;
  return value;
}

bool steerDraws(Game& g, const std::function<bool(Game&)>& wanted, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (wanted(g)) {
      return true;
    }
    g.m.rng.next();
  }
  return false;
}

bool steerFNR(Game& g, int n, int value) {
  return steerDraws(g, [n, value](Game& game) { return peekFNR(game, n) == value; });
}

std::vector<Int> DrawReplay::draws(const std::vector<int>& ns) {
  const Random now = g_.m.rng;
  g_.m.rng = saved_;
  std::vector<Int> values;
  for (int n : ns) {
    values.push_back(FNR(g_, n));
  }
  g_.m.rng = now;
  return values;
}

int DrawReplay::valuesTaken(int limit) const {
  Random walker = saved_;
  for (int i = 0; i < limit; ++i) {
    if (walker.seed() == g_.m.rng.seed()) {
      return i;
    }
    walker.next();
  }
  return limit;
}

}  // namespace zf::test
