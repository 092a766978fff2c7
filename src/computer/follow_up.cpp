// The computer player between its looks and its keys: what it follows up from its last look
// (a refused dock, a plan that has stopped getting anywhere), its view with its memory filled
// in, and what it notes of each key it types.
#include <cstdint>

#include "computer/computer_player.h"
#include "computer/field_tasks.h"
#include "computer/keys.h"
#include "computer/memory.h"
#include "computer/steering.h"

namespace zf {

using computer::Phase;
using computer::View;

void ComputerPlayer::followUp(const View& v) {
  if (v.phase != Phase::kField) {
    planWatch_ = {};
    return;
  }
  const bool docked = v.own.y == kDockedY;
  if (pendingDock_ != 0 && ++pollsSincePress_ >= 2) {
    if (!docked) {
      seen_.refusedSellers |= 1 << pendingDock_;
      ++stamp_;
    }
    pendingDock_ = 0;
  }
  if (!v.buyerWalking && seen_.adsThisBuyer != 0) {
    seen_.adsThisBuyer = 0;
    ++stamp_;
  }
  if (docked || !v.rufs.empty()) {
    planWatch_ = {};  // haggling or fetching: the plan goes on
    return;
  }
  // Whether it wants Rufs, worked out again only once what it sees or remembers has changed.
  // (On the field its memory changes none of the figures plainlyFull reads: the glance
  // tells it without the memory.)
  const auto wants = [this, &v] {
    if (wantsStamp_ != stamp_) {
      wants_ = !computer::plainlyFull(v, skill_) && computer::wantsRufs(recalled(), skill_);
      wantsStamp_ = stamp_;
    }
    return wants_;
  };
  if (planWatch_.stalled(v, wants)) {
    // Nothing it did has come to anything: another seller, as a person would try.
    computer::dropPlan(seen_, recalled(), skill_);
    ++stamp_;
  }
}

View& ComputerPlayer::recalled() {
  if (recalledStamp_ != stamp_) {
    computer::copyScreenPart(recalled_, glance_);
    computer::recall(recalled_, seen_);  // its memory too
    recalledStamp_ = stamp_;
  }
  return recalled_;
}

void ComputerPlayer::noteKey(const View& v, char key) {
  ++stamp_;
  const char plunger = computer::keysOf(company_).plunger;
  if (v.phase == Phase::kLaunchOffer && key == plunger) {
    seen_.launchPressed = true;
  }
  if (v.phase == Phase::kWhatIf && key == plunger && !v.leftMachine) {
    seen_.plannedPrice = v.figures[1];
  }
  if (v.phase != Phase::kField || key != plunger || v.own.y == kDockedY) {
    return;
  }
  if (computer::advertisingPlace(v).holds(v.own)) {
    ++seen_.adsThisBuyer;
  }
  if (computer::bidPlace(v).holds(v.own)) {
    seen_.pressedBidAt = seen_.looksInField;
  }
  for (int k = 1; k <= 6; ++k) {
    if (computer::stallPlace(v, k).holds(v.own) && v.rufs.empty()) {
      pendingDock_ = k;
      pollsSincePress_ = 0;
    }
  }
}

}  // namespace zf
