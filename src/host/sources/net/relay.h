// The relay for players behind home routers: `zimbro --relay [PORT]`, a program with no game
// of its own. A host and a joiner that name the same room (made from their code, see roomOf)
// are paired, and what either sends is passed to the other unread (and so are a watcher and
// one of the seats its host keeps at the relay for watchers): the relay keeps no game
// state and, without the code, can neither read a proof nor make a seal. It bounds the rooms
// it holds, the bytes a second a room passes and the time a room lasts, and ends a room when
// either side leaves.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zf::net {

struct RelayOptions {
  std::optional<std::string> listen;  // one address, or every one
  std::uint16_t port = 27091;
  std::size_t maxRooms = 500;
  // Connections of every kind at once: two players a room, and their watchers.
  std::size_t maxConnections = 2000;
  // A room's two ways together: this many bytes a second on the average, in bursts of at
  // most `burstBytes` (a saved game or a state after a difference).
  std::size_t bytesPerSecond = 64 * 1024;
  std::size_t burstBytes = 8 * 1024 * 1024;
  std::chrono::seconds waitLimit{std::chrono::minutes(10)};  // a host waiting for its joiner
  std::chrono::seconds playLimit{std::chrono::hours(8)};     // a game
  std::chrono::seconds nameLimit{5};                         // a connection naming its room
  std::function<void(std::uint16_t)> listening;              // the port, once open
  std::function<void(const std::string&)> notice;
};

struct RelayStats {
  std::size_t rooms = 0, playing = 0, connections = 0;
  std::size_t watching = 0;  // watchers paired with a host's seat
};

// `zimbro --relay`: runs a relay until SIGINT or SIGTERM, telling on stderr what it turns
// away; the program's exit status (1 when it cannot listen).
int relayProgram(const std::optional<std::string>& listen, std::uint16_t port);

// Runs until `stop` is set; throws ConnectionError when it cannot listen.
void runRelay(const RelayOptions& options, const std::atomic<bool>& stop,
              RelayStats* stats = nullptr);

}  // namespace zf::net
