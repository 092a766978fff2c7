// What the relay holds of each connection and each room, and its bounds on them.
#pragma once

#if !defined(__EMSCRIPTEN__) && !defined(ZIMBRO_WITHOUT_NET)
#include <libwebsockets.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "host/sources/net/message.h"

namespace zf::net::relay {

using Clock = std::chrono::steady_clock;

// Beyond this many bytes waiting for one side, that side reads nothing: the room ends.
constexpr std::size_t kMaxWaiting = 8 * 1024 * 1024;
// A watcher's pair: while this many bytes wait for the watcher, nothing more is read from
// the host's seat, so that the host sees its watcher fall behind as it would directly.
constexpr std::size_t kWatcherBacklog = 32 * 1024;
// What the system holds for a watcher beyond what it has taken (and of its seat's bytes the
// relay has not read): the relay's part of the way between them is short, and the host
// sees a watcher that stopped reading as it would at its own door.
constexpr int kWatcherSendBuffer = 32 * 1024;
// A room's free seats, and its watchers waiting for one, at most; a watcher waits so long.
constexpr std::size_t kSeatsPerRoom = 4;
constexpr std::size_t kWatchersWaiting = 8;
constexpr std::chrono::seconds kSeatWait{5};

struct RelayRoom;

struct Peer {
  lws* wsi = nullptr;
  std::string from;
  Clock::time_point since = Clock::now();
  Decoder decoder;  // only the room's name is read
  RelayRoom* room = nullptr;
  std::deque<std::string> outbox;  // each with LWS_PRE bytes in front
  std::size_t waiting = 0;
  bool closing = false;
  std::optional<Clock::time_point> refusalDue;  // "no game with this code", told then
  std::string refusalText;
  // Before its pairing: a host's seat waits in the room `waitsIn` for a watcher, or a watcher
  // for a seat.
  enum class Waits { nothing, forWatcher, forSeat } waits = Waits::nothing;
  std::string waitsIn;
  bool held = false;  // its bytes are not read while its watcher's wait
};

struct RelayRoom {
  std::string key;  // in the relay's map: the room's id, or a watcher pair's own
  std::string id;
  bool watch = false;                 // a seat (the host) and its watcher (the joiner)
  std::optional<std::string> ticket;  // the host's seats bear it; none: no watchers
  std::vector<Peer*> seats;           // free
  std::deque<Peer*> watchers;         // waiting for a seat
  Peer* host = nullptr;
  Peer* joiner = nullptr;
  Clock::time_point since = Clock::now();
  double tokens = 0;  // bytes it may still pass now
  Clock::time_point refilled = Clock::now();
};

}  // namespace zf::net::relay

#endif
