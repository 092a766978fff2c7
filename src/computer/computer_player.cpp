// The computer player's turn before each poll: look, remember, decide, and type when its
// reaction time and key rate allow.
#include "computer/computer_player.h"

#include "computer/decisions.h"
#include "computer/keys.h"
#include "computer/shield_view.h"
#include "computer/steering.h"

namespace zf {

using computer::Phase;
using computer::View;

namespace {

// What counts as something new on the screen, that the player takes a moment to see.
std::uint64_t situationOf(const View& v) {
  std::uint64_t s = static_cast<std::uint64_t>(v.phase);
  s = s * 3 + (v.auctionOpen ? 1 : 0);
  s = s * 3 + static_cast<std::uint64_t>(v.highBidder);
  s = s * 7 + v.rufs.size();
  s = s * 2 + (v.own.y == kDockedY ? 1 : 0);
  s = s * 2 + (v.boundSeller > 0 && v.sellerPrice[v.boundSeller] == 0 ? 1 : 0);
  s = s * 2 + (v.buyerWalking ? 1 : 0);
  return s;
}

}  // namespace

ComputerPlayer::ComputerPlayer(int company, ComputerLevel level, bool answersMenu, int menuLevel)
    : company_(company),
      level_(level),
      answersMenu_(answersMenu),
      menuLevel_(menuLevel),
      skill_(computer::skillOf(level)) {}

void ComputerPlayer::watch(const Game& game) {
  game_ = &game;
  seen_ = {};
  lastPhase_ = Phase::kNothing;
  wasDocked_ = false;
  pendingDock_ = 0;
}

void ComputerPlayer::setSlow(bool slow) {
  slow_ = slow;
  skill_ = computer::skillOf(level_, slow);
}

void ComputerPlayer::remember(const View& v) {
  if (v.phase == Phase::kWhatIf && lastPhase_ != Phase::kWhatIf) {
    // The machine opens with the week just ended; a new week of sellers follows.
    seen_.weekEnded = {true, v.figures[1], v.figures[2], v.figures[3], v.figures[4], v.figures[5]};
    seen_.refusedSellers = 0;
    seen_.dockPrice = 0;
  }
  lastPhase_ = v.phase;
  if (v.phase != Phase::kField) {
    return;
  }
  seen_.otherFieldPrice = v.otherPrice;
  seen_.rufsHeld = v.rufsHeld;
  const bool docked = v.own.y == kDockedY;
  if (docked && !wasDocked_ && v.boundSeller > 0) {
    seen_.dockPrice = v.sellerPrice[v.boundSeller];
  }
  wasDocked_ = docked;
  if (!v.buyerWalking) {
    seen_.adsThisBuyer = 0;
  }
  if (pendingDock_ != 0 && ++pollsSincePress_ >= 2) {
    if (!docked) {
      seen_.refusedSellers |= 1 << pendingDock_;
    }
    pendingDock_ = 0;
  }
}

void ComputerPlayer::noteKey(const View& v, char key) {
  if (v.phase != Phase::kField || key != computer::keysOf(company_).plunger ||
      v.own.y == kDockedY) {
    return;
  }
  if (computer::advertisingPlace(v).holds(v.own)) {
    ++seen_.adsThisBuyer;
  }
  for (int k = 1; k <= 6; ++k) {
    if (computer::stallPlace(v, k).holds(v.own) && v.rufs.empty()) {
      pendingDock_ = k;
      pollsSincePress_ = 0;
    }
  }
}

void ComputerPlayer::keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) {
  if (game_ == nullptr) {
    return;
  }
  const View glance = computer::buildView(*game_, company_, seen_, false);
  remember(glance);
  pace_.poll(glance.phase, situationOf(glance), skill_, poll);
  if (!active_ || !pace_.mayType(skill_) || glance.phase == Phase::kNothing) {
    return;
  }
  // A good look before a key: the shield too (read again only when the screen has changed).
  View v = glance;
  if (v.phase == Phase::kField || v.phase == Phase::kPriceEntry) {
    const std::uint64_t version = game_->m.screen.version();
    if (version != shieldVersion_ || v.phase != shieldPhase_) {
      shield_ = computer::readShield(*game_, company_, v.phase == Phase::kField);
      shieldVersion_ = version;
      shieldPhase_ = v.phase;
    }
    v.shield = shield_;
    seen_.barePixels = v.shield.barePixels;
    seen_.shieldPixels = v.shield.pixels;
  }
  const computer::Key key = computer::decide(v, skill_, answersMenu_, menuLevel_);
  if (!key) {
    return;
  }
  out.push_back(Keystroke::character(*key));
  pace_.typed();
  noteKey(v, *key);
}

}  // namespace zf
