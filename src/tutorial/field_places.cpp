// The active places of the play field, by the plunger's own tests, and steering to them.
#include "tutorial/field_places.h"

#include <algorithm>
#include <cstdlib>

namespace zf {
namespace {

// Below this a piece may be over a shield and paint it; the field's lane lies under it.
constexpr int kLaneY = 80;

}  // namespace

FieldPlace stallPlace(const State& s, int seller) {
  const int x = s.rufSellerX[seller];
  return {x - 8, x + 8, 114, 127};
}

FieldPlace rufPlace(const State& s, int slot) {
  const int x = s.rufX[slot] - 3, y = s.rufY[slot] - 6;
  return {x - 7, x + 7, std::max(46, y - 11), std::min(127, y + 11)};
}

FieldPlace switchPlace(int co) {
  return co == 1 ? FieldPlace{2, 12, 63, 85} : FieldPlace{302, 309, 63, 85};
}

FieldPlace advertisingPlace(int co) {
  return co == 1 ? FieldPlace{130, 144, 63, 85} : FieldPlace{170, 184, 63, 85};
}

FieldPlace bidPlace(const State& s, int co) {
  const int x = 48 * co + s.auctioneerX - 43;
  return {x - 8, x + 8, 82, 98};
}

int nearestOpenStall(const State& s) {
  constexpr int co = 1;  // the pupil's company
  int best = 0;
  for (int k = 1; k <= 6; ++k) {
    if (s.rufPrice[k] != 0 && s.sellerOf[2] != k &&
        (best == 0 ||
         std::abs(s.rufSellerX[k] - s.pieceX[co]) < std::abs(s.rufSellerX[best] - s.pieceX[co]))) {
      best = k;
    }
  }
  return best;
}

int nextOwnRuf(const State& s) {
  int next = 0;
  for (int i = 1; i <= 5; ++i) {
    if (s.rufX[i] != 0 && (next == 0 || s.rufX[i] < s.rufX[next])) {
      next = i;
    }
  }
  return next;
}

char turnKey(const State& s, int co, int wantX, int wantY) {
  const CompanyKeys& k = keysOfCompany(co);
  const int dx = s.dirX[co], dy = s.dirY[co];
  if (dx == wantX && dy == wantY) {
    return 0;
  }
  if (wantX == 0 && wantY == 0) {
    // The opposite key stops a moving piece.
    return dx > 0 ? k.left : dx < 0 ? k.right : dy > 0 ? k.up : k.down;
  }
  if (wantY != 0) {
    return wantY > 0 ? k.down : k.up;
  }
  return wantX > 0 ? k.right : k.left;
}

char steerKey(const State& s, int co, const FieldPlace& place, bool& there) {
  const int x = s.pieceX[co], y = s.pieceY[co];
  const int wantX = x < place.x0 ? 1 : (x > place.x1 ? -1 : 0);
  const int wantY = y < place.y0 ? 1 : (y > place.y1 ? -1 : 0);
  there = wantX == 0 && wantY == 0;
  if (wantX != 0 && (wantY == 0 || y >= kLaneY)) {
    return turnKey(s, co, wantX, 0);
  }
  return turnKey(s, co, 0, wantY);
}

}  // namespace zf
