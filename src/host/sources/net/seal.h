// The proof of the join code and the seal on every message after it. Both sides key an
// HMAC-SHA-256 from the code and the two fresh nonces of their hellos: each proves it knows
// the code without sending it, and each message then carries a tag over its bytes and its
// place in the stream, so that a message changed, replayed, dropped or reordered on the way
// is refused as it arrives.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zf::net {

inline constexpr std::size_t kNonceBytes = 32;
inline constexpr std::size_t kProofBytes = 32;
inline constexpr std::size_t kTagBytes = 16;
inline constexpr std::size_t kRoomIdBytes = 16;

using Key = std::array<unsigned char, 32>;

// A fresh nonce from the system's random source.
std::string freshNonce();

// The room a code names at a relay: HMAC-SHA-256 keyed by the code, cut to 16 bytes.
std::string roomOf(const std::string& code);
// Whether two rooms are the same, in constant time.
bool sameRoom(std::string_view a, std::string_view b);

// The seal of one direction: a key and the number of the next message.
class MessageSeal {
 public:
  explicit MessageSeal(const Key& key) : key_(key) {}
  // The tag of the next message sent.
  std::string tag(std::string_view message);
  // Whether `tag` is the one the next message received must carry (in constant time).
  bool open(std::string_view message, std::string_view tag);

 private:
  std::string tagAt(std::uint64_t sequence, std::string_view message) const;
  Key key_;
  std::uint64_t sequence_ = 0;
};

inline constexpr int kWatcherParty = 3;

// The keys of one game: from the code (as normalJoinCode gives it) and both nonces.
class SessionKeys {
 public:
  SessionKeys(const std::string& code, std::string_view hostNonce, std::string_view joinNonce);
  // What company `company` (1: the host, 2: the joiner) sends to prove it knows the code; a
  // watcher proves it as party kWatcherParty, so that its proof never passes for a joiner's.
  std::string proof(int company) const;
  bool proofHolds(int company, std::string_view proof) const;
  // The seal of the messages company `from` sends.
  MessageSeal sealFrom(int from) const;

 private:
  Key derive(std::string_view label) const;
  Key session_;
};

}  // namespace zf::net
