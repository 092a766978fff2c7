// Sweeping the shield row by row. Over the shield the piece runs 2 pixels a step, faster at
// the higher game levels than a slow player can type; off it, 6 pixels every 20 passes. So
// the player gets its piece moving long before it needs the key, and spends the key on the
// turn into a row, whose moment it can wait for.
#include "computer/paint_sweep.h"

#include <algorithm>
#include <cstdlib>

#include "computer/key_rate.h"
#include "computer/keys.h"

namespace zf::computer {
namespace {

constexpr int kPlainStep = 6;     // pixels a step off the shield
constexpr int kPlainPeriod = 20;  // passes between those steps
constexpr int kUnderShield = 80;  // the first y below the shield
constexpr int kGoodRow = 10;      // bare cells that make a row worth turning into at once
constexpr int kFieldLeft = 2, kFieldRight = 309;  // the piece's x on the field

int sign(int v) { return (v > 0) - (v < 0); }

struct Zone {
  int left = 0, right = 0;  // the piece's x over its own shield
  bool above(const PieceView& p) const { return p.x >= left && p.x <= right && p.y < 56; }
  bool over(const PieceView& p) const {
    return p.x >= left && p.x <= right && p.y >= 56 && p.y < kUnderShield;
  }
  bool under(const PieceView& p) const {
    return p.x >= left && p.x <= right && p.y >= kUnderShield;
  }
};

Zone zoneOf(const View& v) {
  const int left = 176 * (v.company - 1) + 34;
  return {left, left + 70};
}

// The plain steps that take at least as long as the wait between two keys.
int stepsForAKey(const Skill& skill) {
  const PitTicks pass = pollPeriod(Phase::kField);
  const int passes = static_cast<int>((skill.keyInterval + pass - 1) / pass);
  return (std::max(passes, 1) - 1 + kPlainPeriod - 1) / kPlainPeriod + 1;
}

// The bare cells of row `r` that a run from x in direction `dir` paints (x's own cell is
// painted already).
int worth(const View& v, int x, int r, int dir) {
  const ShieldView& sh = v.shield;
  const Zone z = zoneOf(v);
  int n = 0;
  for (int px = x + 2 * dir; px >= z.left && px <= z.right; px += 2 * dir) {
    const int d = px - sh.firstX;
    if (d >= 0 && d / 2 < sh.columns && sh.isBare(d / 2, r)) {
      ++n;
    }
  }
  return n;
}

int worthOfAllRows(const View& v, int x, int dir) {
  int n = 0;
  for (int r = 0; r < ShieldView::kRows; ++r) {
    n += worth(v, x, r, dir);
  }
  return n;
}

// Where the piece climbs into the shield and which way it turns there: at the first or the
// last x its plain steps reach over the shield, whichever sweeps more bare cells.
struct Entry {
  int x = 0, dir = 0;
};

Entry entryOf(const View& v) {
  const Zone z = zoneOf(v);
  const int x = v.own.x;
  const int left = z.left + ((x - z.left) % kPlainStep + kPlainStep) % kPlainStep;
  const int right = z.right - ((z.right - x) % kPlainStep + kPlainStep) % kPlainStep;
  if (worthOfAllRows(v, left, 1) >= worthOfAllRows(v, right, -1)) {
    return {left, 1};
  }
  return {right, -1};
}

Key dirKey(const CompanyKeys& keys, int dx, int dy) {
  if (dx != 0) {
    return dx < 0 ? keys.left : keys.right;
  }
  return dy < 0 ? keys.up : keys.down;
}

// Over the shield: the turn into the row, while climbing.
Key overShield(const View& v) {
  const PieceView& p = v.own;
  const CompanyKeys keys = keysOf(v.company);
  const int r = std::clamp((p.y - ShieldView::kFirstY) / 2, 0, ShieldView::kRows - 1);
  if (p.dirX != 0 || p.dirY > 0) {
    return {};  // along a row, or down through the shield: out at its far side
  }
  const Entry e = entryOf(v);
  int dir = e.dir;
  if (p.x != e.x) {
    dir = worth(v, p.x, r, 1) >= worth(v, p.x, r, -1) ? 1 : -1;
  }
  const int here = worth(v, p.x, r, dir);
  if (p.dirY == 0) {
    return dirKey(keys, here > 0 || worth(v, p.x, r, -dir) == 0 ? dir : -dir, 0);
  }
  int bestAbove = 0;
  for (int above = 0; above < r; ++above) {
    bestAbove = std::max(bestAbove, worth(v, p.x, above, dir));
  }
  if (here > 0 && (here >= bestAbove || here >= kGoodRow)) {
    return dirKey(keys, dir, 0);
  }
  return {};
}

// Off the shield: down beside it or below it, far enough for a key's wait, then along the
// lane to the entry, then up.
Key offShield(const View& v, const Skill& skill) {
  const PieceView& p = v.own;
  const CompanyKeys keys = keysOf(v.company);
  const Zone z = zoneOf(v);
  const Entry e = entryOf(v);
  const int steps = stepsForAKey(skill);
  const int laneY = kUnderShield + kPlainStep * (steps - 1);
  const int run = kPlainStep * steps;
  auto go = [&](int dx, int dy) -> Key {
    return p.dirX == dx && p.dirY == dy ? Key{} : dirKey(keys, dx, dy);
  };
  if (z.above(p)) {
    return go(-e.dir, 0);  // out past the shield's far side, to come back below it
  }
  if (z.under(p) && p.dirY < 0) {
    return {};  // climbing in: the key is kept for the turn
  }
  if (p.y < laneY) {
    return go(0, 1);
  }
  if (p.x == e.x) {
    return go(0, -1);
  }
  const int toward = sign(e.x - p.x);
  if (p.dirX == toward && p.dirY == 0) {
    return {};  // on its way: the key is free again when the piece gets there
  }
  // Too near to type twice on the way: farther off first, where the field leaves room.
  const int away = p.x - toward * run;
  if (std::abs(e.x - p.x) >= run || away < kFieldLeft || away > kFieldRight) {
    return dirKey(keys, toward, 0);
  }
  return go(-toward, 0);
}

}  // namespace

Key sweepKey(const View& v, const Skill& skill) {
  if (zoneOf(v).over(v.own)) {
    return overShield(v);
  }
  return offShield(v, skill);
}

}  // namespace zf::computer
