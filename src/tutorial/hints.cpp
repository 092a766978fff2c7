// The hints: the next step toward the lesson's goal from where the pupil's piece stands.
#include "tutorial/hints.h"

#include <cstdlib>

#include "tutorial/field_places.h"

namespace zf {
namespace {

// Turns the piece's position and direction into one short instruction, and explains a press that
// had no effect. hintFor picks the lesson's helper, which tests the finished position first, then
// a piece already on its way, and last the key to tap; that order keeps the pupil from being told
// to tap a key already in effect. Nothing is stored or changed, so a hint can be asked for at any
// moment. The places come from the same functions the demonstrations steer by, often narrowed here
// to a sign the pupil can see.
constexpr int kCo = 1;

// The direction toward x (-1, 0, 1).
int towardX(const State& s, int x) { return x < s.pieceX[kCo] ? -1 : (x > s.pieceX[kCo] ? 1 : 0); }

bool moving(const State& s) { return s.dirX[kCo] != 0 || s.dirY[kCo] != 0; }

// Each hint below names a key, and at most one sign to watch for before the next key. The
// signs are what a player sees (the piece touches the Ruf, its top is beside the lamp), and
// each lies inside the place where the plunger acts, so a press on the sign always works.

std::string_view docking(const State& s) {
  if (s.pieceY[kCo] == 163) {
    return s.sellerOf[kCo] == 0 ? "The seller closed. Tap w: walk out."
                                : "Press s now: buy five Rufs.";
  }
  const int k = nearestOpenStall(s);
  if (k == 0) {
    return "Wait: every seller is closed.";
  }
  bool there = false;
  // Called only for `there`; the key it returns is dropped, as the words are chosen below.
  steerKey(s, kCo, stallPlace(s, k), there);
  if (there) {
    // Inside the place but still moving, the pupil is told to wait for the stop before pressing.
    return moving(s) ? "Wait: drive down until you stop." : "Press s now: dock at this stall.";
  }
  const FieldPlace stall = stallPlace(s, k);
  // In the stall's column but not yet at its height. For a seller at x 29 the column runs from 21
  // to 37.
  if (s.pieceX[kCo] >= stall.x0 && s.pieceX[kCo] <= stall.x1) {
    return s.dirY[kCo] > 0 ? "Wait: drive down until you stop."
                           : "Tap x: drive down until you stop.";
  }
  // The piece is outside the column here, so towardX cannot be 0 and a piece standing still cannot
  // match.
  if (s.dirX[kCo] == towardX(s, s.rufSellerX[k])) {
    return "Tap x over the middle of a stall.";
  }
  return towardX(s, s.rufSellerX[k]) < 0 ? "Tap a; tap x over a stall's middle."
                                         : "Tap d; tap x over a stall's middle.";
}

std::string_view fetching(const State& s) {
  const int i = nextOwnRuf(s);
  if (i == 0) {
    return "Wait.";
  }
  bool there = false;
  steerKey(s, kCo, rufPlace(s, i), there);
  const int x = s.pieceX[kCo], y = s.pieceY[kCo], rx = s.rufX[i], ry = s.rufY[i];
  // Overlap of the piece, 11 by 15, with the Ruf, 5 by 5. For a Ruf at 100, 100 the piece touches
  // it from x 90 to 104 and y 86 to 104, which lies within rufPlace's 90 to 104 and 83 to 105.
  const bool touching = x < rx + 5 && rx < x + 11 && y < ry + 5 && ry < y + 15;
  if (there && touching && !moving(s)) {
    return "Press s now: pick up the Ruf.";
  }
  const bool level = y < ry + 5 && ry < y + 15;
  // Aims 3 left of the Ruf, which centres the wider piece on it: (11 - 5) / 2 = 3.
  const int dx = towardX(s, rx - 3);
  if (level) {
    // Without the test for 0, a piece exactly in the Ruf's column and not moving sideways would
    // count as driving toward it.
    if (s.dirX[kCo] == dx && dx != 0) {
      return "Press s when you touch the Ruf.";
    }
    return dx < 0 ? "Tap a; press s when you touch the Ruf."
                  : "Tap d; press s when you touch the Ruf.";
  }
  // Not level means wholly above or wholly below, so there is a clear way to go. Height is settled
  // before the sideways key.
  const int dy = ry < y ? -1 : 1;
  if (s.dirY[kCo] == dy) {
    return dx < 0 ? "Tap a when level with the Ruf." : "Tap d when level with the Ruf.";
  }
  if (dy > 0) {
    return dx < 0 ? "Tap x; tap a when level with the Ruf."
                  : "Tap x; tap d when level with the Ruf.";
  }
  return dx < 0 ? "Tap w; tap a when level with the Ruf." : "Tap w; tap d when level with the Ruf.";
}

// A lamp beside the field's lane (the switch, the advertising spot): its column first, then up
// or down until the piece's top is beside the lamp.
std::string_view toLamp(const State& s, const FieldPlace& place, bool atTheEdge,
                        std::string_view pressWords) {
  const int x = s.pieceX[kCo], y = s.pieceY[kCo];
  const bool inColumn = x >= place.x0 && x <= place.x1;
  if (!inColumn) {
    // The lamp at the edge lies at the far left, so the way there is always a, and the edge itself
    // stops the piece.
    if (atTheEdge) {
      return s.dirX[kCo] < 0 ? "Wait: drive on to the edge." : "Tap a: go left to the edge.";
    }
    // The middle lies inside the column and the piece outside it, so dx is -1 or 1. A column of
    // 130 to 137 gives 133.
    const int dx = towardX(s, (place.x0 + place.x1) / 2);
    if (s.dirX[kCo] == dx) {
      return "Tap w when under the lamp.";
    }
    return dx < 0 ? "Tap a; tap w when under the lamp." : "Tap d; tap w when under the lamp.";
  }
  // Narrower than the place's 63 to 85, so the sign shows only where a press works.
  const bool besideLamp = y >= 64 && y <= 79;
  if (besideLamp && !moving(s)) {
    return pressWords;
  }
  const int dy = y > 79 ? -1 : 1;
  // Covers a piece heading for the lamp and one already passing it; both only need the press.
  if (s.dirY[kCo] == dy || besideLamp) {
    return "Press s when your top is by the lamp.";
  }
  return dy < 0 ? "Tap w; s when your top is by the lamp."
                : "Tap x; s when your top is by the lamp.";
}

std::string_view bidding(const State& s) {
  const FieldPlace place = bidPlace(s, kCo);
  const int x = s.pieceX[kCo], y = s.pieceY[kCo];
  // The row comes first: a and d help only once the piece is at the board's height, y 82 to 98.
  if (y < place.y0 || y > place.y1) {
    return y < place.y0 ? "Tap x; tap a level with the arrow."
                        : "Tap w; tap a level with the arrow.";
  }
  const int arrowX = s.auctioneerX + 8;  // the tutorial's marker (markers.cpp)
  // With auctioneerX at 100 the arrow is at 108 and the sign holds for x 98 to 112, just inside
  // bidPlace's 97 to 113.
  const bool overArrow = x < arrowX + 5 && arrowX < x + 11;
  if (overArrow && !moving(s)) {
    return "Press s now: bid.";
  }
  const int dx = towardX(s, arrowX);
  if (s.dirX[kCo] == dx || overArrow) {
    return "Press s when over the arrow.";
  }
  return dx < 0 ? "Tap a; press s when over the arrow." : "Tap d; press s when over the arrow.";
}

std::string_view painting(const State& s) {
  if (s.paint(kCo) == 0) {
    return "Your paint is all used up.";
  }
  const int x = s.pieceX[kCo], y = s.pieceY[kCo];
  const bool underShield = x >= 34 && x <= 104;
  if (y >= 80) {
    if (s.dirY[kCo] < 0) {
      return "Wait: you paint as you drive.";
    }
    // Used only when the piece is not under the shield, so the 1 stands for x below 34.
    const int dx = x > 104 ? -1 : 1;
    if (underShield) {
      return s.dirX[kCo] != 0 ? "Tap w when under your shield." : "Tap w: go up over your shield.";
    }
    if (s.dirX[kCo] == dx) {
      return "Tap w when under your shield.";
    }
    return dx < 0 ? "Tap a; tap w when under your shield." : "Tap d; tap w when under your shield.";
  }
  if (!moving(s)) {
    // A piece stopped above y 56 is sent down and one stopped lower is sent up, so either way it
    // crosses the shield.
    return y < 56 ? "Tap x: go down over your shield." : "Tap w: go up over your shield.";
  }
  return "Wait: you paint as you drive.";
}

}  // namespace

std::string_view hintFor(LessonId lesson, const State& before, const State& now) {
  const State& s = now;
  switch (lesson) {
    case LessonId::kKeys:
      return "Tap d once: your piece starts moving.";
    case LessonId::kSteering:
      return s.dirX[kCo] != 0 ? "Wait: it drives on to the edge."
                              : "Tap a once and wait: no need to hold.";
    case LessonId::kDocking:
      return docking(s);
    case LessonId::kFetching:
      return fetching(s);
    case LessonId::kConveyor:
      if (s.conveyorOn[kCo] != 0) {
        return "Wait: the conveyor is making one.";
      }
      return toLamp(s, switchPlace(kCo), true, "Press s now: switch the conveyor on.");
    case LessonId::kSelling:
      // `before` serves only this comparison: while advertising is unchanged the pupil is led to
      // the lamp, afterwards told to wait.
      if (s.advertising(kCo) == before.advertising(kCo)) {
        // Ends at 137 where advertisingPlace goes on to 144, so a piece at 140 is still sent left,
        // nearer the lamp.
        return toLamp(s, {130, 137, 63, 85}, false, "Press s now: advertise.");
      }
      return "Wait for a monkey to buy from you.";
    case LessonId::kAuction:
      if (s.auctionActive == 0) {
        return "Wait for Hyam Mighty's next auction.";
      }
      if (s.highBidder == kCo) {
        return "Wait: the paint can comes to you.";
      }
      // Cash equal to the price is enough: with both at 30 the hint goes on to the bid.
      if (s.cash(kCo) < s.paintPrice) {
        return "Wait: you have too little cash.";
      }
      return bidding(s);
    case LessonId::kPainting:
    case LessonId::kStorm:
      return painting(s);
    case LessonId::kWeekEnd:
      return "Wait. In the machine press s, then 5.";
    case LessonId::kLaunch:
      return "Wait. Machine: s, 5. Launch offer: s.";
  }
  return "";
}

// The first reason that fits wins, so the order matters: Rufs, then lamps, the board and the row
// above the stalls.
std::string_view pressTookNothing(LessonId lesson, const State& s) {
  const int x = s.pieceX[kCo], y = s.pieceY[kCo];
  // Measures from the piece's corner on each axis, so the area is a square, and a distance equal
  // to `reach` is already too far.
  auto near = [&](int px, int py, int reach) {
    return std::abs(px - x) < reach && std::abs(py - y) < reach;
  };
  if (lesson == LessonId::kFetching || lesson == LessonId::kDocking) {
    // Slots 6 to 10 are not the pupil's. They are tested first and at half the reach, so a press
    // right on one is explained even with an own Ruf close by.
    for (int i = 6; i <= 10; ++i) {
      if (s.rufX[i] != 0 && near(s.rufX[i] - 3, s.rufY[i] - 6, 12)) {
        return "Not your Ruf: the arrow shows yours.";
      }
    }
    for (int i = 1; i <= 5; ++i) {
      if (s.rufX[i] != 0 && near(s.rufX[i] - 3, s.rufY[i] - 6, 24)) {
        return "Come closer: stop right on the Ruf.";
      }
    }
  }
  if (near(5, 74, 24) || near(137, 74, 24)) {
    return "Come closer: stop beside the lamp.";
  }
  // x0 + 8 and 90 are the middle of the bid place, whose rows run from 82 to 98.
  if (s.auctionActive != 0 && near(bidPlace(s, kCo).x0 + 8, 90, 24)) {
    return s.cash(kCo) < s.paintPrice ? "Too little cash for a bid."
                                      : "Come closer: the board's left end.";
  }
  // Just above the docking rows, which start at 114; x is not looked at.
  if (y >= 100 && y < 114) {
    return "Come closer: drive down till you stop.";
  }
  return "Nothing to press here.";
}

}  // namespace zf
