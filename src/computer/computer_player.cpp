// The computer player's turn before each poll: look (only when the screen changed), remember,
// decide, and type when its reaction time and key rate allow.
#include "computer/computer_player.h"

#include <cstring>
#include <string_view>
#include <type_traits>

#include "computer/decisions.h"
#include "computer/field_tasks.h"
#include "computer/keys.h"
#include "computer/memory.h"
#include "computer/screen_text.h"
#include "computer/shield_view.h"
#include "computer/steering.h"

namespace zf {

using computer::Phase;
using computer::View;

namespace {

static_assert(std::is_trivially_copyable_v<computer::Recollection>,
              "the memory is compared as it lies");

// A field where nothing has moved for longer than the clock's step (85 passes) is paused: a
// person waits for it to move again before typing.
constexpr int kStillField = 100;
// After a key of another's, the polls it waits at most for the screen to move.
constexpr int kHeldAtMost = 2000;
// The price entry's countdown, printed afresh at every pass.
constexpr int kPriceTimerRow = 21;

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
  glance_ = {};
  situation_ = situationOf(glance_);
  glanceVersion_ = ~0ull;
  readAt_ = 0;
  versionAtKey_ = ~0ull - 1;
  decidedVersion_ = ~0ull;
  shieldArea_.clear();
  readings_.forget();
  shieldSeen_.forget();
  drySteps_ = 0;
  pendingDock_ = 0;
  planWatch_ = {};
  heldPolls_ = 0;
  ++stamp_;
}

void ComputerPlayer::setSlow(bool slow) {
  slow_ = slow;
  skill_ = computer::skillOf(level_, slow);
}

bool ComputerPlayer::onlyTheTimerMoved(const Screen& screen) const {
  // The timer stands in row 21, which no reading of the price entry looks at; its view, and
  // what the player remembers from it, are made again once anything else has changed.
  if (glance_.phase != Phase::kPriceEntry || !screen.graphicsMode()) {
    return false;
  }
  for (int row = 1; row <= kTextRows; ++row) {
    if (row != kPriceTimerRow && screen.rowChangedAt(row) > readAt_) {
      return false;
    }
  }
  return true;
}

inline void ComputerPlayer::look() {
  const Screen& screen = game_->m.screen;
  if (screen.version() == glanceVersion_) {
    ++stillPolls_;
    if (keyJustTyped_ > 0 && glance_.phase == Phase::kField) {
      // The way its own piece goes now is the key it has just typed, before the piece moves.
      --keyJustTyped_;
      const computer::PieceView own = computer::sightOf(*game_, company_).pieces[company_];
      glance_.own.dirX = own.dirX;
      glance_.own.dirY = own.dirY;
      ++stamp_;
    }
    return;
  }
  lookAfresh(screen);
}

void ComputerPlayer::lookAfresh(const Screen& screen) {
  glanceVersion_ = screen.version();
  stillPolls_ = 0;
  ++looks_;
  if (onlyTheTimerMoved(screen)) {
    ++stamp_;
    return;  // the price entry's countdown: it reads nothing there
  }
  readAt_ = glanceVersion_;
  sight_ = screen.graphicsMode() ? computer::sightOf(*game_, company_) : computer::Sight{};
  View now = computer::buildView(screen, sight_, company_, false, &readings_, &glance_);
  // What the pictures hide now, as it saw it last. The memory and the sellers' qualities
  // are filled in by recalled(), for a decision: nothing reads them in a glance.
  computer::recallFigures(now, seen_);
  computer::remember(seen_, now, glance_);
  computer::copyScreenPart(glance_, now);  // a glance holds no memory
  situation_ = situationOf(glance_);
  ++stamp_;
}

void ComputerPlayer::keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) {
  if (game_ == nullptr || !active_) {
    return;  // a seat the person plays reads nothing
  }
  look();
  followUp(glance_);
  // A key typed before its own may be a pause, which would take its key with it: it types
  // only once the screen has moved since, as a person waits out a pause (a still screen
  // between the weeks for a while at most). A "p" the field has just taken (typed after its
  // own turn, by a player whose keys come later) has begun one.
  if (game_->m.keyboard.hasWaiting() ||
      (glance_.phase == Phase::kField && game_->s.key == std::string_view("p"))) {
    heldAt_ = glanceVersion_;
    heldPolls_ = kHeldAtMost;
  }
  if (heldPolls_ > 0 && --heldPolls_ > 0 && glanceVersion_ == heldAt_) {
    pace_.poll(glance_.phase, situation_, skill_, poll);
    return;
  }
  pace_.poll(glance_.phase, situation_, skill_, poll);
  if (!pace_.mayType(skill_) || glance_.phase == Phase::kNothing) {
    return;
  }
  // A person sees what a key did before typing the next; a paused game shows nothing, so
  // at most one key goes into a pause, and a field still for longer than its clock's step
  // is paused: it waits for the field to move again.
  if (glanceVersion_ == versionAtKey_ ||
      (glance_.phase == Phase::kField && stillPolls_ > kStillField)) {
    return;
  }
  // The same screen and the same memory give the same key: none again, without a look. (Just
  // after its key the field's view takes its piece's way from that key.)
  if (glanceVersion_ == decidedVersion_ && (keyJustTyped_ == 0 || glance_.phase != Phase::kField) &&
      (stamp_ == decidedStamp_ || std::memcmp(&seen_, &decidedSeen_, sizeof seen_) == 0)) {
    return;
  }
  // The view it decides on takes what the shield shows: it is made afresh for the next.
  View& v = recalled();
  recalledStamp_ = ~0ull;
  // A good look before a key: the shield too (read again only when the screen has changed).
  if (v.phase == Phase::kField || v.phase == Phase::kPriceEntry) {
    const Screen& screen = game_->m.screen;
    const bool areaSame = computer::shieldAreaUnchanged(screen, company_, shieldArea_, shieldSeen_);
    // The cell its piece paints standing where it stands, as the shield was before this look.
    const int c = (v.own.x - shield_.firstX) / 2;
    const int r = (v.own.y - computer::ShieldView::kFirstY) / 2;
    const int columnsBefore = shield_.columns;
    const bool bareBefore = c >= 0 && c < columnsBefore && r >= 0 &&
                            r < computer::ShieldView::kRows && shield_.isBare(c, r);
    if (!areaSame || v.phase != shieldPhase_) {
      shield_ = computer::readShield(screen, sight_, company_, v.phase == Phase::kField);
      shieldVersion_ = screen.version();
      shieldPhase_ = v.phase;
    }
    // Paint going onto its shield where its piece goes: it has paint, whatever it counted;
    // steps over its shield that leave it as bare as before: it has none.
    if (v.phase == Phase::kField) {
      const int bare = shield_.bareCells();
      const bool stepped = v.own.x != lastOwn_.x || v.own.y != lastOwn_.y;
      if (bare < lastBareCells_ && v.paint <= 0) {
        seen_.paint = lastBareCells_ - bare + 5;
      }
      // That cell bare before and after the step.
      const bool onBare = bareBefore && columnsBefore == shield_.columns && shield_.isBare(c, r);
      if (stepped && computer::inPaintZone(v.own, company_)) {
        drySteps_ = onBare ? drySteps_ + 1 : 0;
        if (drySteps_ >= 3) {
          seen_.paint = 0;
        }
      }
      v.paint = seen_.paint;
      lastBareCells_ = bare;
      lastOwn_ = v.own;
    }
    v.shield = shield_;
    seen_.barePixels = v.shield.barePixels;
    seen_.shieldPixels = v.shield.pixels;
    ++stamp_;  // its memory of paint and of the shield may have changed
  }
  const computer::Key key = computer::decide(v, skill_, answersMenu_, menuLevel_);
  decidedVersion_ = glanceVersion_;
  decidedStamp_ = stamp_;
  std::memcpy(&decidedSeen_, &seen_, sizeof seen_);
  if (!key) {
    return;
  }
  out.push_back(Keystroke::character(*key));
  pace_.typed();
  keyJustTyped_ = 3;
  versionAtKey_ = glanceVersion_;
  noteKey(v, *key);
}

}  // namespace zf
