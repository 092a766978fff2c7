// A host through a relay takes its watchers through seats: connections of its own to the
// relay, each waiting there for one watcher of its room. The relay tells a seat when a
// watcher came and passes it the watcher's room; from then on the seat is the host's end of a
// connection to that watcher, and the host's door shakes hands with it as with one of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "host/sources/net/connection.h"
#include "host/sources/net/link.h"

namespace zf::net {

class RelaySeats {
 public:
  // `code` as normalJoinCode gives it; `ticket` the one the host gave with its room.
  RelaySeats(PeerAddress relay, const std::string& code, std::string ticket);

  // Keeps one seat open at the relay, and returns it once a watcher came to it (waiting at
  // most `wait`): the watcher's room is its first message. A seat the relay refused (the
  // room is being opened again) is opened again a second later. `stop` ends every wait.
  std::optional<Link> next(std::chrono::milliseconds wait, const std::atomic<bool>& stop);

 private:
  PeerAddress relay_;
  std::string room_;
  std::string ticket_;
  std::optional<Link> open_;
  std::chrono::steady_clock::time_point retryAt_{};
};

}  // namespace zf::net
