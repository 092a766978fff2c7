// Paint: bidding at Hyam Mighty's auction when the shield needs it, and driving the piece
// over the bare parts of the company's shield.
#include <algorithm>
#include <cstdlib>

#include "computer/field_tasks.h"
#include "computer/keys.h"
#include "computer/paint_sweep.h"
#include "computer/steering.h"

namespace zf::computer {
namespace {

constexpr int kAuctionPasses = 1200;  // from the last bid to the can reaching its winner

Task task(Key key) { return {true, key}; }

int sign(int v) { return (v > 0) - (v < 0); }

// The piece paints in its own store's shield, at these corners.
int zoneLeft(const View& v) { return 176 * (v.company - 1) + 34; }
int zoneRight(const View& v) { return zoneLeft(v) + 70; }
bool inPaintZone(const View& v) {
  return v.own.x >= zoneLeft(v) && v.own.x <= zoneRight(v) && v.own.y > 55 && v.own.y < 80;
}

struct Cell {
  int c = -1, r = -1;
};

// The cell the piece paints where it stands (the nearest one at the zone's edges).
Cell cellOfPiece(const View& v) {
  const ShieldView& sh = v.shield;
  return {std::clamp((v.own.x - sh.firstX) / 2, 0, sh.columns - 1),
          std::clamp((v.own.y - ShieldView::kFirstY) / 2, 0, ShieldView::kRows - 1)};
}

bool bareAhead(const ShieldView& sh, int c, int r, int dir) {
  for (int i = c + dir; i >= 0 && i < sh.columns; i += dir) {
    if (sh.isBare(i, r)) {
      return true;
    }
  }
  return false;
}

bool rowBare(const ShieldView& sh, int r) { return bareAhead(sh, -1, r, 1); }

bool bareRowsAhead(const ShieldView& sh, int r, int dir) {
  for (int i = r + dir; i >= 0 && i < ShieldView::kRows; i += dir) {
    if (rowBare(sh, i)) {
      return true;
    }
  }
  return false;
}

// The bare cell nearest to (c, r), rows counting thrice: a turn costs more than a step.
Cell nearestBare(const ShieldView& sh, int c, int r) {
  Cell best;
  int bestCost = 0;
  for (int j = 0; j < ShieldView::kRows; ++j) {
    for (int i = 0; i < sh.columns; ++i) {
      if (!sh.isBare(i, j)) {
        continue;
      }
      const int cost = std::abs(i - c) + 3 * std::abs(j - r);
      if (best.c < 0 || cost < bestCost) {
        best = {i, j};
        bestCost = cost;
      }
    }
  }
  return best;
}

Key paintInZone(const View& v, Cell at) {
  const CompanyKeys keys = keysOf(v.company);
  const ShieldView& sh = v.shield;
  const PieceView& p = v.own;
  if (p.dirX != 0 && bareAhead(sh, at.c, at.r, p.dirX)) {
    return {};  // painting along the row
  }
  if (p.dirY != 0) {
    if (rowBare(sh, at.r)) {
      const Cell t = nearestBare(sh, at.c, at.r);
      return t.c < at.c ? keys.left : keys.right;
    }
    if (bareRowsAhead(sh, at.r, p.dirY)) {
      return {};
    }
  }
  const Cell t = nearestBare(sh, at.c, at.r);
  if (t.r == at.r) {
    const int dir = t.c < at.c ? -1 : 1;
    return p.dirX == dir ? Key{} : (dir < 0 ? keys.left : keys.right);
  }
  const int dir = sign(t.r - at.r);
  return p.dirY == dir ? Key{} : (dir < 0 ? keys.up : keys.down);
}

}  // namespace

int paintNeeded(const View& v) {
  if (v.shield.bareCells() == 0) {
    return 0;
  }
  // Every step over the shield costs a unit, bare or not: a fifth more for the way.
  return std::max(0, v.shield.bareCells() * 6 / 5 + 5 - v.paint);
}

Task auctionTask(const View& v, const Skill& skill) {
  if (!v.auctionOpen) {
    return {};
  }
  const Place spot = bidPlace(v);
  if (v.highBidder == v.company) {
    // Keep watch while the other company stands ready to outbid.
    const Place otherSpot{spot.x0 + 48 * (v.company == 1 ? 1 : -1) - 40,
                          spot.x1 + 48 * (v.company == 1 ? 1 : -1) + 40, 60, 110};
    if (skill.guardsItsBid && otherSpot.holds(v.other)) {
      return task(steerTo(v, spot, false));
    }
    return {};
  }
  const int bid = v.paintPrice;  // the bid allowed at this price pays 5 more
  const bool launchWeek = v.weekParity == 0;
  const bool affordable = v.cash - 20 >= bid && (!launchWeek || v.cash >= bid + 5);
  // The limit follows the week's opening price, which rises by 10 every week.
  const int opening = v.seen.weekOpeningPaint > 0 ? v.seen.weekOpeningPaint : v.paintPrice;
  // Paint the other company would win is paint its shield does not get.
  const bool denies = skill.deniesPaint && v.highBidder == 3 - v.company;
  if ((paintNeeded(v) <= 0 && !denies) || !affordable || bid + 5 > opening + skill.bidAbove ||
      v.passesLeft < kAuctionPasses) {
    return {};
  }
  return task(steerTo(v, spot, true));
}

Task paintTask(const View& v, const Skill& skill) {
  if (v.paint <= 0 || v.shield.bareCells() == 0) {
    return {};
  }
  if (skill.sweepsRows) {
    return task(sweepKey(v, skill));
  }
  const Cell at = cellOfPiece(v);
  if (inPaintZone(v)) {
    return task(paintInZone(v, at));
  }
  // Into the shield under the nearest bare column; the place lies wholly in the zone, wide
  // enough that no step of 6 pixels jumps it.
  const Cell t = nearestBare(v.shield, at.c, at.r);
  const int x = v.shield.firstX + 2 * t.c;
  const Place into{std::clamp(x - 6, zoneLeft(v), zoneRight(v)),
                   std::clamp(x + 6, zoneLeft(v), zoneRight(v)), 56, 78};
  return task(steerTo(v, into, false));
}

}  // namespace zf::computer
