// The network game's wire and seals in a build without libwebsockets and libsodium (a
// headless build for another processor): every use says plainly that this build plays no
// network game, and the rest of the game (which only names these) builds unchanged. The
// page has its own wire (browser_connection.cpp) and seals, but runs no relay.
#if defined(__EMSCRIPTEN__) || defined(ZIMBRO_WITHOUT_NET)

#include <iostream>

#include "host/sources/net/connection.h"
#include "host/sources/net/relay.h"
#include "host/sources/net/seal.h"

namespace zf::net {
namespace {

[[noreturn]] void unavailable() {
  throw ConnectionError("this build of the game plays no network game");
}

}  // namespace

#ifndef __EMSCRIPTEN__
void requireNetwork() { unavailable(); }

struct Connection::Socket {};

Connection::Connection() = default;
Connection::Connection(std::unique_ptr<Socket> socket) : socket_(std::move(socket)) {}
Connection::~Connection() = default;
Connection::Connection(Connection&& other) noexcept = default;
Connection& Connection::operator=(Connection&& other) noexcept = default;
bool Connection::open() const { return false; }
void Connection::close() {}
Connection Connection::adopt(int) { unavailable(); }
Connection Connection::acceptOne(std::uint16_t, std::chrono::milliseconds,
                                 void (*)(std::uint16_t, void*), void*) {
  unavailable();
}
Connection Connection::connectTo(const PeerAddress&, std::chrono::milliseconds,
                                 const std::atomic<bool>*) {
  unavailable();
}
void Connection::send(std::string_view) { unavailable(); }
bool Connection::hasQueued() const { return false; }
bool Connection::flush(std::chrono::milliseconds) { return false; }
bool Connection::receive(std::string&, std::chrono::milliseconds) { return false; }

std::string freshNonce() { unavailable(); }
std::string roomOf(const std::string&) { unavailable(); }
bool sameRoom(std::string_view, std::string_view) { unavailable(); }
std::string MessageSeal::tag(std::string_view) { unavailable(); }
bool MessageSeal::open(std::string_view, std::string_view) { unavailable(); }
std::string MessageSeal::tagAt(std::uint64_t, std::string_view) const { unavailable(); }
SessionKeys::SessionKeys(const std::string&, std::string_view, std::string_view) { unavailable(); }
Key SessionKeys::derive(std::string_view) const { unavailable(); }
std::string SessionKeys::proof(int) const { unavailable(); }
bool SessionKeys::proofHolds(int, std::string_view) const { unavailable(); }
MessageSeal SessionKeys::sealFrom(int) const { unavailable(); }
#endif

int relayProgram(const std::optional<std::string>&, std::uint16_t) {
  std::cerr << "zimbro: this build of the game runs no relay\n";
  return 2;
}
void runRelay(const RelayOptions&, const std::atomic<bool>&, RelayStats*) { unavailable(); }

}  // namespace zf::net

#endif
