// Hello, the checks of both sides, the round trip and the welcome.
#include "host/sources/net/handshake.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "host/outputs/pictures_hash.h"
#include "platform/pace.h"
#include "startup/pictures.h"

#ifndef ZIMBRO_VERSION
#define ZIMBRO_VERSION "unknown"
#endif

namespace zf::net {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kHelloWait(5000);
constexpr milliseconds kPongWait(2000);
constexpr int kPings = 5;

Hello awaitHello(Link& link) {
  const auto deadline = std::chrono::steady_clock::now() + kHelloWait;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      throw LinkLost("the other machine said nothing within 5 seconds");
    }
    auto m = link.receive(left);
    if (!m) {
      continue;
    }
    if (auto* hello = std::get_if<Hello>(&*m)) {
      return *hello;
    }
    if (auto* refuse = std::get_if<Refuse>(&*m)) {
      throw HandshakeRefused("the other machine refused the game: " + refuse->reason);
    }
    throw LinkLost("the other machine sent a " + messageName(*m) + " message before its hello");
  }
}

// Why the two machines cannot play together, or "" when they can.
std::string mismatch(const Identity& self, const Hello& peer) {
  if (peer.protocol != kProtocolVersion) {
    return "the network games differ (protocol " + std::to_string(peer.protocol) + ", here " +
           std::to_string(kProtocolVersion) + ")";
  }
  if (peer.programVersion != self.programVersion) {
    return "the programs differ (version " + peer.programVersion + ", here " + self.programVersion +
           ")";
  }
  if (peer.picturesHash != self.picturesHash) {
    return "the picture files differ (both must use the built-in pictures or the same pics)";
  }
  return "";
}

void checkPeer(Link& link, const Identity& self, const Hello& peer) {
  const std::string why = mismatch(self, peer);
  if (!why.empty()) {
    link.send(Refuse{why});
    link.flush(milliseconds(1000));
    throw HandshakeRefused(why);
  }
}

}  // namespace

std::uint64_t hashBytes(std::string_view bytes, std::uint64_t seed) {
  std::uint64_t h = seed;
  for (char c : bytes) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 1099511628211ull;
  }
  return h;
}

std::uint64_t monotonicMicros() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

Identity localIdentity(const std::filesystem::path& gameFolder) {
  Identity id;
  id.programVersion = ZIMBRO_VERSION;
  id.picturesHash = picturesHash(gameFolder);
  return id;
}

std::uint32_t delayForRoundTrip(double ms) {
  const double pollMs =
      static_cast<double>(pacePeriod(Pace::TickLoop).period) * 1000.0 / static_cast<double>(kPitHz);
  const double polls = std::ceil(std::max(0.0, ms) / pollMs) + 2;
  return static_cast<std::uint32_t>(
      std::clamp(polls, static_cast<double>(kMinDelay), static_cast<double>(kMaxDelay)));
}

HandshakeResult hostHandshake(Link& link, const Identity& self) {
  link.send(Hello{kProtocolVersion, self.programVersion, self.picturesHash});
  const Hello peer = awaitHello(link);
  checkPeer(link, self, peer);
  std::vector<double> trips;
  for (int i = 0; i < kPings; ++i) {
    const std::uint64_t stamp = monotonicMicros();
    link.send(Ping{stamp});
    const auto deadline = std::chrono::steady_clock::now() + kPongWait;
    for (;;) {
      const auto left =
          std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        throw LinkLost("the other machine did not answer within 2 seconds");
      }
      auto m = link.receive(left);
      if (!m) {
        continue;
      }
      if (auto* pong = std::get_if<Pong>(&*m); pong && pong->stamp == stamp) {
        trips.push_back(static_cast<double>(monotonicMicros() - stamp) / 1000.0);
        break;
      }
      if (auto* refuse = std::get_if<Refuse>(&*m)) {
        throw HandshakeRefused("the other machine refused the game: " + refuse->reason);
      }
      throw LinkLost("the other machine answered a ping with a " + messageName(*m) + " message");
    }
  }
  std::sort(trips.begin(), trips.end());
  HandshakeResult result;
  result.roundTripMs = trips[trips.size() / 2];
  result.delay = delayForRoundTrip(result.roundTripMs);
  link.send(Welcome{result.delay});
  link.flush(kPongWait);
  // The welcome takes half a round trip to arrive: starting that much later, both games
  // start about together, and neither is ahead waiting for the other.
  std::this_thread::sleep_for(
      std::chrono::microseconds(static_cast<std::int64_t>(result.roundTripMs * 500.0)));
  return result;
}

HandshakeResult joinHandshake(Link& link, const Identity& self) {
  link.send(Hello{kProtocolVersion, self.programVersion, self.picturesHash});
  const Hello peer = awaitHello(link);
  checkPeer(link, self, peer);
  const auto deadline = std::chrono::steady_clock::now() + kHelloWait + kPings * kPongWait;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      throw LinkLost("the hosting machine did not welcome this one in time");
    }
    auto m = link.receive(left);
    if (!m) {
      continue;
    }
    if (auto* ping = std::get_if<Ping>(&*m)) {
      link.send(Pong{ping->stamp});
    } else if (auto* welcome = std::get_if<Welcome>(&*m)) {
      if (welcome->delay < kMinDelay || welcome->delay > kMaxDelay) {
        throw LinkLost("the hosting machine asked for a key delay of " +
                       std::to_string(welcome->delay) + " polls");
      }
      return {welcome->delay, 0};
    } else if (auto* refuse = std::get_if<Refuse>(&*m)) {
      throw HandshakeRefused("the other machine refused the game: " + refuse->reason);
    } else {
      throw LinkLost("the hosting machine sent a " + messageName(*m) +
                     " message before its welcome");
    }
  }
}

}  // namespace zf::net
