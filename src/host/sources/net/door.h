// The hosting machine's door: it listens until a joiner with the code arrives, shaking hands
// with a few at once, each given 5 seconds to prove it knows the code; strangers, silent
// connections and wrong codes are closed and hosting goes on. An address that gave a wrong
// code waits longer each time before it is heard again.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "host/sources/net/connection.h"
#include "host/sources/net/handshake.h"
#include "host/sources/net/link.h"

namespace zf::net {

class Gallery;

inline constexpr int kHandshakesAtOnce = 4;

struct DoorOptions {
  std::optional<std::string> listen;  // one address, or every one
  std::uint16_t port = kDefaultPort;
  std::string code;  // as normalJoinCode gives it
  std::chrono::milliseconds wait{std::chrono::minutes(5)};
  // Called once the listener is open, with its port; then with every joiner turned away.
  std::function<void(std::uint16_t)> listening;
  std::function<void(const std::string&)> notice;
  // When set (by another thread), the wait ends with ConnectionError.
  const std::atomic<bool>* stop = nullptr;
  // Where watchers go once their proof holds; with one that takes any, the door stays open
  // for watchers after the joiner came, until the gallery goes. None: watchers are refused.
  Gallery* gallery = nullptr;
};

struct Joined {
  Link link;
  HandshakeResult shake;
};

// Waits for the joiner; throws ConnectionError when none came with the code in time. Once it
// returns the listener is closed (further connections are refused), or kept by the gallery
// for watchers only.
Joined openDoor(const DoorOptions& options, const Identity& self);

// A game hosted through the relay `relay`, whose room was given `ticket` for its seats: its
// watchers come through seats there (relay_seats.h), each shaken hands with as at the door,
// with the same limits, until the gallery (`options.gallery`, which takes some) goes.
void openRelaySeats(const DoorOptions& options, const Identity& self, const PeerAddress& relay,
                    const std::string& ticket);

}  // namespace zf::net
