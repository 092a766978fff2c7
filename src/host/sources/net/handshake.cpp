// Hello, the checks of both sides, the proofs of the code, the round trip and the welcome.
#include "host/sources/net/handshake.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "host/sources/net/arithmetic_fingerprint.h"
#include "host/sources/pictures_hash.h"
#include "platform/pace.h"
#include "startup/pictures.h"

#ifndef ZIMBRO_VERSION
#define ZIMBRO_VERSION "unknown"
#endif

namespace zf::net {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kHelloWait(5000);
constexpr milliseconds kPongWait(2000);
constexpr int kPings = 5;

// The next message before `deadline`; a refusal ends the handshake with its reason.
Message awaitMessage(Link& link, Clock::time_point deadline, const std::string& silence) {
  for (;;) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      throw LinkLost(silence);
    }
    auto m = link.receive(left);
    if (!m) {
      continue;
    }
    if (auto* refuse = std::get_if<Refuse>(&*m)) {
      if (refuse->reason == kWrongCode) {
        throw WrongCode(kWrongCode);
      }
      throw HandshakeRefused("the other machine refused the game: " + refuse->reason);
    }
    return *m;
  }
}

template <typename Kind>
Kind await(Link& link, Clock::time_point deadline, const char* before) {
  Message m = awaitMessage(link, deadline, "the other machine said nothing within 5 seconds");
  if (auto* wanted = std::get_if<Kind>(&m)) {
    return *wanted;
  }
  throw LinkLost("the other machine sent a " + messageName(m) + " message before its " + before);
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
  if (peer.arithmetic != self.arithmetic) {
    return "the two builds round real numbers differently, so their games would part at the "
           "first week end (build both with the project's own compiler flags)";
  }
  return "";
}

void refuse(Link& link, const std::string& why) {
  link.send(Refuse{why});
  link.flush(milliseconds(1000));
}

Hello helloOf(const Identity& self, const std::string& nonce) {
  return Hello{kProtocolVersion, self.programVersion, self.picturesHash, self.arithmetic, nonce};
}

// Both hellos, checked: the other side's nonce.
std::string exchangeHellos(Link& link, const Identity& self, const std::string& nonce,
                           Clock::time_point deadline) {
  link.send(helloOf(self, nonce));
  const Hello peer = await<Hello>(link, deadline, "hello");
  const std::string why = mismatch(self, peer);
  if (!why.empty()) {
    try {
      refuse(link, why);
    } catch (const LinkLost&) {
      // The other machine found the same difference in this one's hello and left first; the
      // reason stands all the same.
    }
    throw HandshakeRefused(why);
  }
  return peer.nonce;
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
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
          .count());
}

Identity localIdentity(const std::filesystem::path& gameFolder) {
  Identity id;
  id.programVersion = ZIMBRO_VERSION;
  id.picturesHash = picturesHash(gameFolder);
  id.arithmetic = arithmeticFingerprint();
  return id;
}

std::uint32_t delayForRoundTrip(double ms) {
  const double pollMs =
      static_cast<double>(pacePeriod(Pace::TickLoop).period) * 1000.0 / static_cast<double>(kPitHz);
  const double polls = std::ceil(std::max(0.0, ms) / pollMs) + 2;
  return static_cast<std::uint32_t>(
      std::clamp(polls, static_cast<double>(kMinDelay), static_cast<double>(kMaxDelay)));
}

namespace {

// The host's side of the proofs: the hellos, then the other side's proof as `party` (2 a
// joiner, kWatcherParty a watcher), then its own. The other side proves first: a stranger
// learns nothing from this side that would let it try codes away from the game. Both
// directions are sealed from then on.
void checkCodeFrom(Link& link, const Identity& self, const std::string& code, int party,
                   const char* wrong) {
  const auto deadline = Clock::now() + kHelloWait;
  const std::string nonce = freshNonce();
  const std::string peerNonce = exchangeHellos(link, self, nonce, deadline);
  const SessionKeys keys(code, nonce, peerNonce);
  const Proof proof = await<Proof>(link, deadline, "proof of the code");
  if (!keys.proofHolds(party, proof.mac)) {
    throw WrongCode(wrong);
  }
  link.sealReceiving(keys.sealFrom(party));
  link.send(Proof{keys.proof(1)});
  link.sealSending(keys.sealFrom(1));
}

}  // namespace

HandshakeResult hostHandshake(Link& link, const Identity& self, const std::string& code) {
  checkCodeFrom(link, self, code, 2, "a joiner gave a wrong code");

  std::vector<double> trips;
  for (int i = 0; i < kPings; ++i) {
    const std::uint64_t stamp = monotonicMicros();
    link.send(Ping{stamp});
    const auto pongDeadline = Clock::now() + kPongWait;
    for (;;) {
      const Message m =
          awaitMessage(link, pongDeadline, "the other machine did not answer within 2 seconds");
      if (auto* pong = std::get_if<Pong>(&m); pong && pong->stamp == stamp) {
        trips.push_back(static_cast<double>(monotonicMicros() - stamp) / 1000.0);
        break;
      }
      throw LinkLost("the other machine answered a ping with a " + messageName(m) + " message");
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

void enterRoom(Link& link, std::uint8_t role, const std::string& code, milliseconds wait,
               const std::function<void()>& opened, const std::optional<std::string>& seatTicket) {
  const auto deadline = Clock::now() + wait;
  link.send(Room{role, roomOf(code)});
  if (seatTicket) {
    link.send(Seat{roomOf(code), *seatTicket});
  }
  if (role == 'H') {
    await<Opened>(link, deadline, "word that its room is open");
    if (opened) {
      opened();
    }
  }
  await<Paired>(link, deadline, "word that the other side is there");
}

std::uint8_t admitToRoom(Link& link, const std::string& code) {
  const Room room = await<Room>(link, Clock::now() + kHelloWait, "room");
  if (room.role != 'J' && room.role != 'W') {
    throw LinkLost("the other machine came as a host, not a joiner");
  }
  if (!sameRoom(room.id, roomOf(code))) {
    throw WrongCode("a joiner gave a wrong code");
  }
  link.send(Paired{});
  return room.role;
}

void welcomeWatcher(Link& link, const Identity& self, const std::string& code) {
  checkCodeFrom(link, self, code, kWatcherParty, "a watcher gave a wrong code");
}

namespace {

// A joiner's or a watcher's side of the proofs: the hellos, its own proof as `party` (2 a
// joiner, kWatcherParty a watcher), and the host's, which must hold before anything the host
// sends is believed. Both directions are sealed from then on.
void proveCodeTo(Link& link, const Identity& self, const std::string& code, int party) {
  const auto deadline = Clock::now() + kHelloWait;
  const std::string nonce = freshNonce();
  const std::string peerNonce = exchangeHellos(link, self, nonce, deadline);
  const SessionKeys keys(code, peerNonce, nonce);
  link.send(Proof{keys.proof(party)});
  link.sealSending(keys.sealFrom(party));
  const Proof proof = await<Proof>(link, Clock::now() + kHelloWait, "proof of the code");
  if (!keys.proofHolds(1, proof.mac)) {
    const std::string why = "the hosting machine does not know the code";
    link.close(why);
    throw HandshakeRefused(why);
  }
  link.sealReceiving(keys.sealFrom(1));
}

}  // namespace

void watchHandshake(Link& link, const Identity& self, const std::string& code) {
  proveCodeTo(link, self, code, kWatcherParty);
}

void refuseWrongCode(Link& link) {
  try {
    refuse(link, kWrongCode);
  } catch (const LinkLost&) {
    // Gone already.
  }
  link.close("");
}

HandshakeResult joinHandshake(Link& link, const Identity& self, const std::string& code) {
  proveCodeTo(link, self, code, 2);

  const auto deadline = Clock::now() + kHelloWait + kPings * kPongWait;
  for (;;) {
    const Message m =
        awaitMessage(link, deadline, "the hosting machine did not welcome this one in time");
    if (auto* ping = std::get_if<Ping>(&m)) {
      link.send(Pong{ping->stamp});
    } else if (auto* welcome = std::get_if<Welcome>(&m)) {
      if (welcome->delay < kMinDelay || welcome->delay > kMaxDelay) {
        throw LinkLost("the hosting machine asked for a key delay of " +
                       std::to_string(welcome->delay) + " polls, outside " +
                       std::to_string(kMinDelay) + " to " + std::to_string(kMaxDelay));
      }
      return {welcome->delay, 0};
    } else {
      throw LinkLost("the hosting machine sent a " + messageName(m) +
                     " message before its welcome");
    }
  }
}

}  // namespace zf::net
