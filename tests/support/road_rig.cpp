// The road rig: the field's tables, plain test images, and the foreseen random draws.
#include "support/road_rig.h"

#include <sstream>

#include "frame/helpers.h"

namespace zf::test {


RoadRig::RoadRig(std::string_view keyScript) : Rig(keyScript) {
  State& st = g.s;
  m.screen.enterGraphicsMode();
  st.companyCount = 2;
  st.qualityValue[1] = 25;
  st.qualityValue[2] = 50;
  st.qualityValue[3] = 85;
  const Int sellerQuality[7] = {0, 3, 1, 2, 2, 1, 3};
  for (int k = 1; k <= 6; ++k) {
    st.rufSellerX[k] = static_cast<Int>(29 + 48 * (k - 1));
    st.rufSellerQuality[k] = sellerQuality[k];
  }
  const Int spots[5] = {0, 6, 305, 134, 179};
  for (int j = 1; j <= 4; ++j) {
    st.spotX[j] = spots[j];
  }
  st.storeLineX[1] = 132;
  st.storeLineX[2] = 188;
  const char* marks[6] = {"", "c3", "c3u1", "c3u1r1d1", "c0u1r1d1", "c3u1r1d1"};
  for (int j = 1; j <= 5; ++j) {
    st.markDraw[j] = marks[j];
  }
  st.buyersPerWeek = 40;
  st.haggleInterval = 260;
  st.conveyorInterval = 24;
  st.buyerInterval = 250;
  st.buyerStepInterval = 7;
  st.idleDelayLoops = 410;
  for (int co = 1; co <= 2; ++co) {
    st.price(co) = 40;
    st.cash(co) = 1200;
    st.paint(co) = 50;
    st.quality[co] = 2.0f;
    st.rufQuality[co] = 2;
    st.pieceFrame[co] = 1;
  }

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
