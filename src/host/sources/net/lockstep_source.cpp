// Lockstep: scheduling this side's keys, taking the other side's, waiting for them, and
// putting both into the buffer before each poll, the hosting player's first.
#include "host/sources/net/lockstep_source.h"

#include <algorithm>

#include "host/sources/net/gallery.h"
#include "host/sources/net/handshake.h"
#include "host/sources/net/key_rules.h"
#include "host/sources/net/lockstep_limits.h"

namespace zf::net {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Four round trips a second: enough of them that the longest of the last few seconds shows
// how a busy relay or network varies.
constexpr milliseconds kPingEvery(250);
// A wait shorter than this is not shown; a longer one is shown every this often.
constexpr milliseconds kStallShown(50);

}  // namespace

LockstepSource::LockstepSource(Link link, LockstepOptions options)
    : link_(std::move(link)), options_(std::move(options)), delay_(options_.delay) {
  lastPing_ = Clock::now();
}

LockstepSource::~LockstepSource() {
  finish("its game has ended");
  if (!loadDir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(loadDir_, ignored);
  }
}

void LockstepSource::watch(const Game& game) {
  game_ = &game;
  lastWeek_ = game.s.weekNumber;
  freshGame_ = true;
  if (computer_) {
    computer_->watch(game);
  }
}

void LockstepSource::typed(Keystroke key) {
  // No more than the type-ahead buffer holds are waiting for the next poll.
  if (typed_.size() < static_cast<std::size_t>(kTypeAheadLimit)) {
    typed_.push_back(key);
  }
}

void LockstepSource::keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) {
  poll_ = poll;
  while (!delayChanges_.empty() && delayChanges_.front().fromPoll <= poll) {
    delay_ = delayChanges_.front().delay;
    delayChanges_.pop_front();
    ++delayChangeCount_;
  }
  takeLocalKeys(poll);
  if (options_.gallery && options_.notice) {
    for (const std::string& text : options_.gallery->takeNotices()) {
      options_.notice(text);
    }
  }
  if (!lost_) {
    pump(milliseconds(0));
    maybeAdaptDelay();
    maybeSend();
    if (theirCovered_ < poll) {
      awaitPeer(poll);
    }
  }
  if (game_) {
    checkWeek(poll);
  }
  if (!peerWeeks_.empty()) {
    // A week end the other machine had at a poll now passed, and this one did not.
    compareWeeks();
  }
  if (mismatch_) {
    desync(*mismatch_);
  }
  const std::size_t before = out.size();
  deliver(poll, out);
  delivered_ = poll;
  if (options_.gallery) {
    options_.gallery->settled(poll, {out.begin() + static_cast<std::ptrdiff_t>(before), out.end()});
  }
}

void LockstepSource::takeLocalKeys(std::uint64_t poll) {
  if (freshGame_) {
    // Keys typed during the title: alone at the keyboard, the menu's flush would drop them.
    typed_.clear();
    freshGame_ = false;
  }
  options_.script.keysBefore(poll, typed_);
  horizon_ = std::max(horizon_, poll + delay_);
  for (const Keystroke& k : typed_) {
    // Keys of the other company are not this side's to type. Whether a menu key counts is
    // for the poll it reaches, where both machines decide it alike (see deliver).
    if (!keyAllowed(options_.company, k, false) &&
        !(options_.company == 1 && keyAllowed(1, k, true))) {
      continue;
    }
    mine_.emplace(horizon_, k);
    if (!lost_) {
      unsent_.push_back({horizon_, k});
    }
  }
  typed_.clear();
}

void LockstepSource::maybeSend() {
  // Every poll's word goes at once: a word held back is time the other machine may wait.
  if (!unsent_.empty() || horizon_ - 1 > sentCovered_) {
    sendKeys();
  }
}

void LockstepSource::sendKeys() {
  // Before the first poll (a game ended during its title) there is no word to give.
  if (lost_ || !link_.open() || horizon_ == 0) {
    return;
  }
  try {
    std::size_t at = 0;
    do {
      Keys m;
      const std::size_t n = std::min(kMaxKeysPerMessage, unsent_.size() - at);
      m.keys.assign(unsent_.begin() + static_cast<std::ptrdiff_t>(at),
                    unsent_.begin() + static_cast<std::ptrdiff_t>(at + n));
      at += n;
      m.coveredTo = horizon_ - 1;
      link_.send(m);
    } while (at < unsent_.size());
    unsent_.clear();
    sentCovered_ = horizon_ - 1;
  } catch (const LinkLost& e) {
    linkEnded(e.what());
  }
}

void LockstepSource::pump(milliseconds wait) {
  if (!link_.open()) {
    return;
  }
  try {
    auto m = link_.receive(wait);
    while (m) {
      handle(*m);
      m = link_.receive(milliseconds(0));
    }
  } catch (const LinkLost& e) {
    linkEnded(e.what());
  }
}

void LockstepSource::awaitPeer(std::uint64_t poll) {
  sendKeys();
  const auto start = Clock::now();
  ++stalls_;
  // A difference of the games found meanwhile ends the wait: the other side waits for this
  // side's state.
  bool shown = false;
  while (theirCovered_ < poll && link_.open() && !mismatch_) {
    const auto waited = Clock::now() - start;
    if (waited >= options_.stallLimit) {
      const std::string why = "nothing came from it for " +
                              std::to_string(options_.stallLimit.count() / 1000) + " seconds";
      link_.close(why);
      linkEnded(why);
      break;
    }
    if (options_.stalled && waited >= kStallShown) {
      options_.stalled(true);
      shown = true;
    }
    pump(std::min(kStallShown,
                  std::chrono::duration_cast<milliseconds>(options_.stallLimit - waited)));
  }
  if (shown) {
    options_.stalled(false);
  }
  stalledSeconds_ += std::chrono::duration<double>(Clock::now() - start).count();
  if (theirCovered_ < poll && !mismatch_) {
    lose(linkEnded_.value_or("the connection ended"));
  }
}

void LockstepSource::deliver(std::uint64_t poll, std::vector<Keystroke>& out) {
  // Read from the screen only for a poll that has keys, and once.
  std::optional<bool> menuCache;
  auto menu = [&] {
    if (!menuCache) {
      menuCache = game_ && menuShown(game_->m.screen);
    }
    return *menuCache;
  };
  const int peer = 3 - options_.company;
  for (int company = 1; company <= 2; ++company) {
    auto& keys = company == options_.company ? mine_ : theirs_;
    const auto [first, last] = keys.equal_range(poll);
    for (auto it = first; it != last; ++it) {
      if (keyAllowed(company, it->second, menu())) {
        out.push_back(it->second);
      }
    }
    keys.erase(first, last);
    if (company == peer && computer_) {
      computer_->keysBefore(poll, out);
    }
  }
  // Anything older was for a poll that has gone (keys of the other side that came late).
  theirs_.erase(theirs_.begin(), theirs_.lower_bound(poll));
}

void LockstepSource::maybeAdaptDelay() {
  if (options_.company != 1 || !options_.adaptDelay) {
    return;
  }
  const auto now = Clock::now();
  if (now - lastPing_ >= kPingEvery) {
    lastPing_ = now;
    try {
      link_.send(Ping{monotonicMicros()});
    } catch (const LinkLost& e) {
      linkEnded(e.what());
      return;
    }
  }
  if (recentTrips_.empty() || !delayChanges_.empty()) {
    return;
  }
  const std::uint32_t wanted =
      delayForRoundTrip(*std::max_element(recentTrips_.begin(), recentTrips_.end()));
  // Up at once when the trip grows; down only when it has shrunk well, so it does not swing.
  if (wanted > delay_ || wanted + 3 <= delay_) {
    const DelayChange change{sentCovered_ + 2, wanted};
    try {
      link_.send(change);
    } catch (const LinkLost& e) {
      linkEnded(e.what());
      return;
    }
    delayChanges_.push_back(change);
  }
}

LockstepStats LockstepSource::stats() const {
  return {stalledSeconds_, stalls_, delay_, delayChangeCount_, roundTripMs_};
}

}  // namespace zf::net
