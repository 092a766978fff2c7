// Steering the piece: across the field below the shields, then up or down to the place.
#include "computer/steering.h"

#include <algorithm>

#include "computer/keys.h"

namespace zf::computer {
namespace {

// Above this the piece would paint its shield on the way (or is among the stores' spots).
constexpr int kLaneY = 80;

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

Key steerTo(const View& v, const Place& place, bool press) {
  const CompanyKeys keys = keysOf(v.company);
  const PieceView& p = v.own;
  if (place.holds(p)) {
    if (press) {
      return keys.plunger;
    }
    if (p.dirX != 0) {
      return p.dirX > 0 ? keys.left : keys.right;
    }
    if (p.dirY != 0) {
      return p.dirY > 0 ? keys.up : keys.down;
    }
    return {};
  }
  const int wantX = p.x < place.x0 ? 1 : (p.x > place.x1 ? -1 : 0);
  const int wantY = p.y < place.y0 ? 1 : (p.y > place.y1 ? -1 : 0);
  int dx = wantX;
  int dy = 0;
  // Along the field below the shields first; up or down first when up among them.
  if (wantX == 0 || (p.y < kLaneY && wantY != 0)) {
    dx = 0;
    dy = wantY;
  }
  if (p.dirX == dx && p.dirY == dy) {
    return {};
  }
  if (dx != 0) {
    return dx < 0 ? keys.left : keys.right;
  }
  return sign(dy) < 0 ? keys.up : keys.down;
}

Place stallPlace(const View& v, int seller) {
  const int x = v.sellerX[seller];
  return {x - 8, x + 8, 114, 127};
}

Place rufPlace(const RufView& ruf) {
  const int x = ruf.x - 3;
  const int y = ruf.y - 6;
  return {x - 7, x + 7, std::max(46, y - 11), std::min(127, y + 11)};
}

Place switchPlace(const View& v) {
  return v.company == 1 ? Place{2, 12, 80, 85} : Place{302, 309, 80, 85};
}

Place advertisingPlace(const View& v) {
  return v.company == 1 ? Place{130, 144, 80, 85} : Place{170, 184, 80, 85};
}

Place bidPlace(const View& v) {
  const int x = 48 * v.company + v.auctioneerX - 43;
  return {x - 8, x + 8, 84, 96};
}

}  // namespace zf::computer
