// The other machine's messages during the game, each checked before it is used: its keys,
// its word, pings, the host's delay changes and saved game, week hashes, state and goodbye.
#include "host/sources/net/handshake.h"
#include "host/sources/net/lockstep_limits.h"
#include "host/sources/net/lockstep_source.h"

namespace zf::net {

// Sorts what pump receives by type and only stores it: keys, delay changes, week hashes and the
// peer's state wait in members until keysBefore or desync uses them. A message that breaks a rule
// goes to protocolError, which closes the link and throws LinkLost, so nothing after that call
// runs; pump catches it and records why. No branch ends the game or hands the peer's company to
// the computer.
void LockstepSource::handle(const Message& m) {
  if (const auto* keys = std::get_if<Keys>(&m)) {
    handleKeys(*keys);
  } else if (const auto* ping = std::get_if<Ping>(&m)) {
    link_.send(Pong{ping->stamp});
  } else if (const auto* pong = std::get_if<Pong>(&m)) {
    roundTripMs_ = static_cast<double>(monotonicMicros() - pong->stamp) / 1000.0;
    recentTrips_.push_back(roundTripMs_);
    if (recentTrips_.size() > kTripsKept) {
      recentTrips_.pop_front();
    }
  } else if (const auto* change = std::get_if<DelayChange>(&m)) {
    if (options_.company == 1) {
      protocolError("a delay change, which only the hosting machine sets");
    }
    // Each change must lie beyond the newest one waiting, because keysBefore takes them from the
    // front and needs rising polls. At poll 100 with a change waiting for 106, the next may start
    // at 107 at the earliest.
    const std::uint64_t after = delayChanges_.empty() ? poll_ : delayChanges_.back().fromPoll;
    if (change->fromPoll <= after || change->fromPoll > poll_ + kAheadLimit) {
      protocolError("a delay change for poll " + std::to_string(change->fromPoll) +
                    ", this machine is at poll " + std::to_string(poll_));
    }
    if (change->delay < kMinDelay || change->delay > kMaxDelay) {
      protocolError("a delay of " + std::to_string(change->delay) + " polls, outside " +
                    std::to_string(kMinDelay) + " to " + std::to_string(kMaxDelay));
    }
    if (delayChanges_.size() >= kMaxDelayChangesWaiting) {
      protocolError("a delay change while " + std::to_string(kMaxDelayChangesWaiting) +
                    " were still waiting for their polls");
    }
    delayChanges_.push_back(*change);
  } else if (const auto* copy = std::get_if<SavedGameCopy>(&m)) {
    if (options_.company == 1 || savedCopy_) {
      protocolError("a saved game this machine did not ask for");
    }
    if (copy->poll < poll_) {
      protocolError("a saved game for poll " + std::to_string(copy->poll) + ", already passed");
    }
    savedCopy_ = *copy;
  } else if (const auto* week = std::get_if<WeekHash>(&m)) {
    // The limit is added to the left side because the polls are unsigned: at poll 3, subtracting
    // it from poll_ would wrap to a huge number.
    if (week->poll + kAheadLimit < poll_ || week->poll > poll_ + kAheadLimit) {
      protocolError("a week hash for poll " + std::to_string(week->poll) +
                    ", this machine is at poll " + std::to_string(poll_));
    }
    if (peerWeeks_.size() >= 16) {
      protocolError("more week hashes than weeks");
    }
    // A second hash for the same poll replaces the first. A difference only sets mismatch_, which
    // ends awaitPeer's wait and makes keysBefore call desync.
    peerWeeks_[week->poll] = {week->week, week->hash, ""};
    compareWeeks();
  } else if (const auto* dump = std::get_if<StateDump>(&m)) {
    // The other side found the games differ. Its state is held (within the decoder's bound)
    // and written only beside this side's own, once this side finds the difference too
    // from the week hashes it holds; it never stops this game by itself.
    if (peerState_) {
      protocolError("a second state");
    }
    peerState_ = dump->json;
  } else if (const auto* bye = std::get_if<Bye>(&m)) {
    link_.close("");
    // Polls its last word already covers still play with its keys; awaitPeer calls lose at the
    // first poll beyond them.
    linkEnded("it left: " + bye->reason);
  } else {
    protocolError("a " + messageName(m) + " message during the game");
  }
}

void LockstepSource::handleKeys(const Keys& m) {
  // An equal word must pass: awaitPeer sends the current one again, and sendKeys repeats it when
  // it splits many keys over several messages.
  if (m.coveredTo < theirCovered_) {
    protocolError("its word for poll " + std::to_string(m.coveredTo) + " after poll " +
                  std::to_string(theirCovered_));
  }
  if (m.coveredTo > poll_ + kAheadLimit) {
    protocolError("keys up to poll " + std::to_string(m.coveredTo) + ", too far ahead of poll " +
                  std::to_string(poll_));
  }
  for (const KeyAt& k : m.keys) {
    if (k.poll <= delivered_) {
      protocolError("a key for poll " + std::to_string(k.poll) + ", already passed");
    }
    if (k.poll <= theirCovered_) {
      protocolError("a key for poll " + std::to_string(k.poll) +
                    ", which it had said was complete");
    }
    if (k.poll > poll_ + kAheadLimit) {
      protocolError("a key for poll " + std::to_string(k.poll) + ", too far ahead of poll " +
                    std::to_string(poll_));
    }
    if (theirs_.size() >= kMaxKeysHeld) {
      protocolError("more keys than a player types");
    }
    // Keys with the same poll stay in order of arrival in a multimap, so deliver plays them as
    // sent.
    theirs_.emplace(k.poll, k.key);
  }
  // Raised only after the loop, so keys are judged by the earlier word: after a word for 100, a
  // message covering 103 may still bring a key for 102.
  theirCovered_ = m.coveredTo;
}

}  // namespace zf::net
