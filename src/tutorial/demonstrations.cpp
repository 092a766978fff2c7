// The lessons' demonstrations: each does its own lesson's task with company 1's keys (and
// company 2's plunger where the week's end needs both), and nothing else on the way.
#include "tutorial/demonstrations.h"

#include <cstdlib>

#include "launch/launch.h"
#include "tutorial/field_places.h"

namespace zf {
namespace {

// Chooses, from the field as it stands, the one key that moves a lesson's task forward, or key 0
// to wait, with a line of text for the pupil. demonstrationStep picks the lesson's helper, and the
// helpers leave the steering to steerKey and turnKey. Because the choice is made afresh at each
// call, a closed stall or a fetched Ruf simply changes the next answer. Only DemoMemory lasts
// between calls, and a returned press is counted there as typed, so a caller should ask only when
// it can type the key.
constexpr int kCo = 1;
// The place over a shield where the piece drives up to paint: x over company 1's shield.
constexpr FieldPlace kBelowShield{50, 90, 80, 127};
constexpr int kAdvertisingPresses = 3;

// Arrival is judged by position alone, not by whether the piece has stopped. On the way the key
// may be 0, which means the piece already goes the right way.
DemoStep steerOrPress(const State& s, const FieldPlace& place, std::string_view going,
                      std::string_view pressing) {
  bool there = false;
  const char key = steerKey(s, kCo, place, there);
  if (there) {
    return {keysOfCompany(kCo).plunger, pressing};
  }
  return {key, going};
}

DemoStep docking(const State& s, DemoMemory& memory) {
  // Row 163 is where a docked piece stands; sellerOf tells at which stall, 0 once the seller has
  // closed.
  if (s.pieceY[kCo] == 163) {
    if (s.sellerOf[kCo] == 0) {
      return {keysOfCompany(kCo).up, "The seller closed: walking out (w)."};
    }
    const Int price = s.rufPrice[s.sellerOf[kCo]];
    // The first look after docking notes the price, and 0 stands for "not noted yet". If 30 was
    // noted, the demonstration waits at 30 and buys at 25.
    if (memory.dockPrice == 0) {
      memory.dockPrice = price;
    }
    // A price of 0 marks a closed stall, so it must not pass for a price drop.
    if (price > 0 && price < memory.dockPrice) {
      return {'s', "The price dropped: s buys five Rufs."};
    }
    return {0, "Docked. Waiting for a lower price."};
  }
  const int best = nearestOpenStall(s);
  if (best == 0) {
    return {0, "Waiting for a seller to open."};
  }
  return steerOrPress(s, stallPlace(s, best), "Driving over a stall, then down (x).",
                      "Over the stall: s docks.");
}

DemoStep fetching(const State& s) {
  const int next = nextOwnRuf(s);
  if (next == 0) {
    return {0, "All five are in the store."};
  }
  return steerOrPress(s, rufPlace(s, next), "Driving to the Ruf with the arrow.",
                      "On the Ruf: s picks it up.");
}

DemoStep painting(const State& s) {
  const int y = s.pieceY[kCo];
  if (y >= 80) {
    bool there = false;
    const char key = steerKey(s, kCo, kBelowShield, there);
    if (!there) {
      return {key, "Driving under our shield."};
    }
    // turnKey gives 0 once the piece is going up, so w is not typed again and again.
    return {turnKey(s, kCo, 0, -1), "Up over the shield (w): it paints."};
  }
  if (s.dirX[kCo] == 0 && s.dirY[kCo] == 0) {
    // Stopped at the top: down over the shield again.
    return {keysOfCompany(kCo).down, "Down over the shield again (x)."};
  }
  return {0, "Each step over the shield is a dab."};
}

// The offer is recognised from the field: both pieces stand at the ships' ground height while the
// what-if machine is off.
bool atLaunchOffer(const State& s) {
  return s.pieceY[1] == kShipGroundY && s.pieceY[2] == kShipGroundY && s.whatIfMode == 0;
}

// In the machine company 1 leaves first, then company 2; after both have left, the step is empty.
// Outside it, `launch` decides whether the offer is answered or the demonstration just waits.
DemoStep weekEnd(const State& s, bool launch) {
  if (s.whatIfMode == 1) {
    if (s.whatIfLeft[1] == 0) {
      return {'s', "The machine: s lets company 1 leave."};
    }
    if (s.whatIfLeft[2] == 0) {
      return {'5', "And 5 for company 2: it closes."};
    }
    return {};
  }
  if (launch && atLaunchOffer(s)) {
    // A rocket with upward speed 0 has not been launched yet; after that no second s is typed.
    return {s.rocketVY[kCo] == 0 ? 's' : '\0', "The launch offer: s launches."};
  }
  return {0, launch ? "Waiting for the launch offer." : "Waiting for the week to end."};
}

}  // namespace

DemoStep demonstrationStep(LessonId lesson, const State& s, DemoMemory& memory) {
  switch (lesson) {
    case LessonId::kKeys:
      return {turnKey(s, kCo, 1, 0), "d: the piece starts moving right."};
    case LessonId::kSteering:
      return {turnKey(s, kCo, -1, 0), "One tap of a: it drives on by itself."};
    case LessonId::kDocking:
      return docking(s, memory);
    case LessonId::kFetching:
      return fetching(s);
    case LessonId::kConveyor:
      if (s.conveyorOn[kCo] != 0) {
        return {0, "The conveyor makes a Synanna."};
      }
      return steerOrPress(s, switchPlace(kCo), "To the left edge (a), then up (w).",
                          "Beside the lamp: s switches it on.");
    case LessonId::kSelling:
      if (memory.presses < kAdvertisingPresses) {
        const DemoStep step =
            steerOrPress(s, advertisingPlace(kCo), "Up (w) to our advertising lamp.",
                         "At the lamp: s advertises ($1).");
        // Counts presses, not steering: company 1 steers with w, a, d and x, so s can only come
        // from standing at the lamp. After three presses the demonstration just waits.
        if (step.key == 's') {
          ++memory.presses;
        }
        return step;
      }
      return {0, "Advertised. Waiting for a monkey."};
    case LessonId::kAuction:
      // Without this test it would go on bidding against its own standing bid, or steer to a board
      // with no auction.
      if (s.highBidder == kCo || s.auctionActive == 0) {
        return {0, "Our bid stands: the can comes to us."};
      }
      return steerOrPress(s, bidPlace(s, kCo), "Left (a) to Hyam Mighty's board.",
                          "At the board's left end: s bids.");
    case LessonId::kPainting:
    case LessonId::kStorm:
      return painting(s);
    case LessonId::kWeekEnd:
      return weekEnd(s, false);
    case LessonId::kLaunch:
      return weekEnd(s, true);
  }
  return {};
}

}  // namespace zf
