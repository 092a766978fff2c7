// The start of a network game: both machines show who they are (the program's version and a
// hash of the pictures in use), the host measures the round trip and sets the key delay.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "host/sources/net/link.h"

namespace zf::net {

// The two machines cannot play together; the message says why.
class HandshakeRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Identity {
  std::string programVersion;
  std::uint64_t picturesHash = 0;
};

// This program's version and the pictures the game in `gameFolder` will show: the file
// "pics" there, or the built-in pictures.
Identity localIdentity(const std::filesystem::path& gameFolder);

// The key delay for a round trip: the polls of the tick loop that pass meanwhile, and two
// to spare, within kMinDelay..kMaxDelay.
inline constexpr std::uint32_t kMinDelay = 4;
inline constexpr std::uint32_t kMaxDelay = 80;
std::uint32_t delayForRoundTrip(double milliseconds);

struct HandshakeResult {
  std::uint32_t delay = kMinDelay;
  double roundTripMs = 0;
};

// Both throw HandshakeRefused (after telling the other side) or LinkLost; every wait is
// bounded.
HandshakeResult hostHandshake(Link& link, const Identity& self);
HandshakeResult joinHandshake(Link& link, const Identity& self);

// FNV-1a, 64 bits.
std::uint64_t hashBytes(std::string_view bytes, std::uint64_t seed = 1469598103934665603ull);

// Microseconds of the monotonic clock, for the stamps of pings.
std::uint64_t monotonicMicros();

}  // namespace zf::net
