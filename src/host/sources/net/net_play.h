// Starting a network game from the command line: hosting (waiting for a joiner who knows the
// join code) or joining, the handshake, and the lockstep source that then plays this
// machine's company.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/sources/key_script.h"
#include "host/sources/net/connection.h"
#include "host/sources/net/lockstep_source.h"

namespace zf::net {

struct NetPlayOptions {
  std::optional<std::uint16_t> hostPort;  // --host [PORT]
  std::optional<std::string> join;        // --join HOST[:PORT]
  std::optional<std::string> code;        // --code CODE; a hosting machine makes one without
  std::optional<std::string> listen;      // --listen ADDRESS: the host's one address
  std::optional<std::string> via;         // --via RELAY[:PORT]: host through a relay
  int watchers = 4;                       // --watchers N: how many may watch a hosted game
  std::filesystem::path gameFolder;
  KeyScript script;  // headless: the local player's keys
  std::function<void(const std::string&)> notice;
  std::function<void(bool)> stalled;  // see LockstepOptions
  // A hosting machine, once it waits for its joiner: the code as shown, and the exact
  // command the joining player types (a window shows both).
  std::function<void(const std::string& code, const std::string& joinCommand)> waiting;
  // Set by another thread (the window closed): the wait for a joiner ends with
  // ConnectionError within a twentieth of a second.
  const std::atomic<bool>* stop = nullptr;
  std::chrono::milliseconds acceptWait{std::chrono::minutes(5)};
  std::chrono::milliseconds connectWait{std::chrono::seconds(10)};
};

// Connects and shakes hands; throws std::runtime_error with a message for the player when
// the game cannot start (no peer, a refused handshake, a bad address, "wrong code").
std::shared_ptr<LockstepSource> startNetworkGame(NetPlayOptions options);

}  // namespace zf::net
