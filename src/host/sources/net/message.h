// The messages two machines exchange in a network game, their byte form and the decoder that
// takes a stream of bytes apart, refusing anything malformed, out of bounds or too large.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/sources/net/seal.h"
#include "platform/keyboard.h"

namespace zf::net {

// What the peer sent was wrong; the message names what, and the connection ends.
class ProtocolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::uint16_t kProtocolVersion = 2;
inline constexpr std::size_t kMaxTextLength = 200;
inline constexpr std::size_t kMaxKeysPerMessage = 64;
inline constexpr std::size_t kMaxSavedGameBytes = 64 * 1024;
inline constexpr std::size_t kMaxStateBytes = 4 * 1024 * 1024;

// The first message of each side: which program it is, which pictures it shows, how its
// arithmetic rounds, and a fresh nonce for the proofs of the join code.
struct Hello {
  std::uint16_t protocol = kProtocolVersion;
  std::string programVersion;
  std::uint64_t picturesHash = 0;
  std::uint64_t arithmetic = 0;
  std::string nonce;  // kNonceBytes
};
// Host to joiner: the game may start, with keys `delay` polls after they are typed.
struct Welcome {
  std::uint32_t delay = 0;
};
// Either side: the game cannot be played together, and why.
struct Refuse {
  std::string reason;
};
// The round trip: a ping's stamp comes back unchanged in the pong.
struct Ping {
  std::uint64_t stamp = 0;
};
struct Pong {
  std::uint64_t stamp = 0;
};
struct KeyAt {
  std::uint64_t poll = 0;
  Keystroke key;
};
// The sender's keys for coming polls, and its word that it has no others for any poll up to
// and including `coveredTo`.
struct Keys {
  std::uint64_t coveredTo = 0;
  std::vector<KeyAt> keys;
};
// Host to joiner: from poll `fromPoll` on, keys go `delay` polls after they are typed.
struct DelayChange {
  std::uint64_t fromPoll = 0;
  std::uint32_t delay = 0;
};
// Host to joiner: the saved game the host's player loads right after poll `poll`.
struct SavedGameCopy {
  std::uint64_t poll = 0;
  bool present = false;
  std::string bytes;
};
// Either side: a hash of its game at the first poll after week `week` ended.
struct WeekHash {
  std::uint32_t week = 0;
  std::uint64_t poll = 0;
  std::uint64_t hash = 0;
};
// Either side, after a mismatch: its whole game state, for the bug report.
struct StateDump {
  std::string json;
};
// Either side: it leaves the game (its program ended, or it refused something).
struct Bye {
  std::string reason;
};

// Either side, after the hellos: its proof that it knows the join code (the joiner's first).
struct Proof {
  std::string mac;  // kProofBytes
};

// The first message of a joiner, and of a host that plays through a relay: which side it is
// ('H', 'J', or 'W' for a watcher, who sees the game and never types) and the room its code
// names (see roomOf), so that a relay can pair the two
// without learning the code, and a host can turn away a wrong code before any handshake.
struct Room {
  std::uint8_t role = 'J';
  std::string id;  // kRoomIdBytes
};
// The relay, or a hosting machine, to a side that named its room: the other side is there;
// the game's own messages follow.
struct Paired {};
// The relay to a host that named its room: the room is open, so a joiner who types the code
// now is paired with it. The host shows its code only then.
struct Opened {};
// A host through a relay that takes watchers: on its room's connection, right after the room,
// the ticket its seats will bear; then as the first message of each seat, a connection of its
// own that waits at the relay for one watcher of the room. The relay pairs a watcher of the
// room with a seat whose ticket is the room's, and passes their bytes unread as a room's.
struct Seat {
  std::string id;      // kRoomIdBytes: the room
  std::string ticket;  // kTicketBytes, fresh for each game
};
inline constexpr std::size_t kTicketBytes = 16;

using Message = std::variant<Hello, Welcome, Refuse, Ping, Pong, Keys, DelayChange, SavedGameCopy,
                             WeekHash, StateDump, Bye, Proof, Room, Paired, Opened, Seat>;

// The message's name in the notices ("keys", "saved game").
std::string messageName(const Message& message);

// The bytes of one message: its kind, its length and its fields, big-endian.
std::string encode(const Message& message);

// Whether a keystroke is one the game could be given by a person: a printable character, a
// carriage return, or F1.
bool plausibleKeystroke(Keystroke key);

// Takes messages out of a stream of bytes as they arrive, in any pieces.
class Decoder {
 public:
  // Adds received bytes. Throws ProtocolError once the stream holds a message that cannot be
  // one: an unknown kind or a length beyond that kind's largest.
  void feed(std::string_view bytes);
  // The next complete message, if one is there. Throws ProtocolError for a message whose
  // fields are wrong; the stream is then of no further use.
  std::optional<Message> next();
  // Bytes held of a message still incomplete.
  std::size_t buffered() const { return buffer_.size() - start_; }
  // From the next message on, each must be followed by the tag `seal` expects of it; one
  // whose tag is wrong throws ProtocolError.
  void sealWith(MessageSeal seal) { seal_.emplace(seal); }

 private:
  void checkHeader() const;
  std::string buffer_;
  std::size_t start_ = 0;
  std::optional<MessageSeal> seal_;
};

}  // namespace zf::net
