// The start of a network game: both machines show who they are (the program's version, a
// hash of the pictures in use and the fingerprint of their arithmetic) with a fresh nonce
// each; the joiner proves it knows the join code, then the host does, and from there every
// message is sealed; the host measures the round trip and sets the key delay.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/sources/net/link.h"

namespace zf::net {

// The two machines cannot play together; the message says why.
class HandshakeRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The joiner's proof did not hold: it was given another code. The host waits on for the
// right joiner.
class WrongCode : public HandshakeRefused {
 public:
  using HandshakeRefused::HandshakeRefused;
};

// The text of the host's refusal of a wrong proof, which the joiner tells its player.
inline constexpr const char* kWrongCode = "wrong code";

struct Identity {
  std::string programVersion;
  std::uint64_t picturesHash = 0;
  std::uint64_t arithmetic = 0;
};

// This program's version, the pictures the game in `gameFolder` will show (the file "pics"
// there, or the built-in pictures) and its arithmetic's fingerprint.
Identity localIdentity(const std::filesystem::path& gameFolder);

// The key delay for a round trip: the polls of the tick loop that pass meanwhile, and two
// to spare, within kMinDelay..kMaxDelay.
inline constexpr std::uint32_t kMinDelay = 4;
// 400 polls: a round trip of two seconds, as far as a game can still be played over.
inline constexpr std::uint32_t kMaxDelay = 400;
std::uint32_t delayForRoundTrip(double milliseconds);

struct HandshakeResult {
  std::uint32_t delay = kMinDelay;
  double roundTripMs = 0;
};

// Both throw HandshakeRefused (after telling the other side) or LinkLost; every wait is
// bounded. `code` is the join code as normalJoinCode gives it; it never leaves this machine.
// The host throws WrongCode for a joiner that does not know it, and leaves the refusal to
// the caller (refuseWrongCode); a peer that has not sent its hello and proof within 5
// seconds ends the handshake.
HandshakeResult hostHandshake(Link& link, const Identity& self, const std::string& code);
HandshakeResult joinHandshake(Link& link, const Identity& self, const std::string& code);
// Tells a joiner whose proof did not hold that its code is wrong, and closes.
void refuseWrongCode(Link& link);

// Before the handshake a joiner names the room its code gives ('J'), and so does a host
// that plays through a relay ('H'); both wait at most `wait` for the word that the other side
// is there. A host first hears from the relay that its room is open, and `opened` is called
// then: a joiner who comes after that finds the room. A refusal throws HandshakeRefused
// (WrongCode for "wrong code"). A host through a relay that takes watchers gives the ticket
// its seats will bear (see Seat) with its room.
void enterRoom(Link& link, std::uint8_t role, const std::string& code,
               std::chrono::milliseconds wait, const std::function<void()>& opened = {},
               const std::optional<std::string>& seatTicket = std::nullopt);
// The host's side of it, directly: the joiner's room must be the one its code gives, within
// 5 seconds; else WrongCode (another room) or LinkLost. Returns the side it came as: 'J', or
// 'W' for a watcher.
std::uint8_t admitToRoom(Link& link, const std::string& code);

// A watcher's handshake: the hellos, then its proof of the code as a watcher (never a
// joiner's), then the host's; every message after them is sealed. No round trip: a watcher's
// keys set no delay. Both throw as the players' handshakes do (WrongCode on the host's side).
void welcomeWatcher(Link& link, const Identity& self, const std::string& code);
void watchHandshake(Link& link, const Identity& self, const std::string& code);

// FNV-1a, 64 bits.
std::uint64_t hashBytes(std::string_view bytes, std::uint64_t seed = 1469598103934665603ull);

// Microseconds of the monotonic clock, for the stamps of pings.
std::uint64_t monotonicMicros();

}  // namespace zf::net
