// The relay's clock: rooms, seats and connections past their time, and the addresses that
// named rooms with no game, slowed down more with each miss. Part of the relay's one object
// (relay_rooms.h), written apart.
#pragma once

#if !defined(__EMSCRIPTEN__) && !defined(ZIMBRO_WITHOUT_NET)
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "host/sources/net/relay_rooms.h"

namespace zf::net::relay {

// Rooms and connections past their time.
inline void Relay::checkTimes() {
  const auto now = Clock::now();
  for (auto& [wsi, p] : peers_) {
    if (p.refusalDue && now >= *p.refusalDue) {
      p.refusalDue.reset();
      p.closing = false;
      refuse(p, p.refusalText);
    }
    if (p.waits == Peer::Waits::forSeat && now - p.since > kSeatWait) {
      unwait(p);
      refuse(p, "the hosting machine opened no seat for a watcher in time");
    }
    if (!p.room && !p.closing && p.waits == Peer::Waits::nothing &&
        now - p.since > options_.nameLimit) {
      refuse(p, "no room was named within 5 seconds");
    }
  }
  std::vector<std::string> over;
  for (auto& [key, room] : rooms_) {
    const bool playing = room.joiner != nullptr;
    if (now - room.since > (playing ? options_.playLimit : options_.waitLimit)) {
      over.push_back(key);
    }
  }
  for (const std::string& id : over) {
    RelayRoom& room = rooms_.at(id);
    end(room, room.joiner ? "the game has lasted as long as the relay holds one"
                          : "no one joined within the time the relay waits");
  }
}

// An address that named a room with no game a moment ago is turned away at once.
inline bool Relay::slowedDown(Peer& p) {
  if (auto slow = slowed_.find(p.from);
      slow != slowed_.end() && Clock::now() < slow->second.until) {
    refuse(p, "this address named a room with no game a moment ago; try again later");
    return true;
  }
  return false;
}

// Codes tried one after another from one address get slower and slower.
inline void Relay::missed(Peer& p, const std::string& why) {
  if (slowed_.size() >= 1024 && !slowed_.count(p.from)) {
    slowed_.clear();
  }
  Slowed& slow = slowed_[p.from];
  slow.misses = std::min(slow.misses + 1, 6);
  slow.until = Clock::now() + std::chrono::milliseconds(500) * (1 << (slow.misses - 1));
  // Told once the address's wait is over: a person who mistyped tries again then.
  p.refusalDue = slow.until;
  p.refusalText = why;
  p.closing = true;
}

}  // namespace zf::net::relay

#endif
