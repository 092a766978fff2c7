// Writing the network messages: a kind byte, a four-byte length and the fields, all numbers
// big-endian, every text with a length byte in front.
#include "host/sources/net/message.h"

#include <algorithm>

#include "host/sources/net/message_frame.h"

namespace zf::net {
namespace {

// Turns a message into bytes by appending to a string. encode lets std::visit choose the write
// overload for the message's type, fills one Writer with the fields, then puts the kind and the
// payload's length from a second Writer in front. Fields carry no names or markers, so their order
// in each overload is the format itself and the reading side must follow it exactly.
class Writer {
 public:
  void u8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
  void u16(std::uint16_t v) { unsignedBytes(v, 2); }
  void u32(std::uint32_t v) { unsignedBytes(v, 4); }
  void u64(std::uint64_t v) { unsignedBytes(v, 8); }
  // Longer text is cut without an error: a 250-byte reason with a limit of 200 goes out as the
  // length byte 200 and its first 200 bytes. A limit above 255 would not fit the length byte.
  void text(const std::string& s, std::size_t limit) {
    const std::string cut = s.substr(0, limit);
    u8(static_cast<std::uint8_t>(cut.size()));
    out += cut;
  }
  void blob(const std::string& s) {
    u32(static_cast<std::uint32_t>(s.size()));
    out += s;
  }
  std::string out;

 private:
  // Takes the highest byte first: 1000 in two bytes is 0x03e8, so shifting by 8 gives 03 and by 0
  // gives e8.
  void unsignedBytes(std::uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) {
      out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
  }
};

void write(Writer& w, const Hello& m) {
  w.u16(m.protocol);
  w.text(m.programVersion, frame::kMaxVersionLength);
  w.u64(m.picturesHash);
  w.u64(m.arithmetic);
  w.out += m.nonce.substr(0, kNonceBytes);
  // The nonce has no length in front, so it must fill exactly kNonceBytes: longer ones are cut,
  // shorter ones padded with zeros. The min keeps the unsigned subtraction from wrapping.
  w.out.append(kNonceBytes - std::min(kNonceBytes, m.nonce.size()), '\0');
}
void write(Writer& w, const Welcome& m) { w.u32(m.delay); }
void write(Writer& w, const Refuse& m) { w.text(m.reason, kMaxTextLength); }
void write(Writer& w, const Ping& m) { w.u64(m.stamp); }
void write(Writer& w, const Pong& m) { w.u64(m.stamp); }
void write(Writer& w, const Keys& m) {
  w.u64(m.coveredTo);
  // The count is a single byte; sendKeys stays within it by splitting at kMaxKeysPerMessage.
  w.u8(static_cast<std::uint8_t>(m.keys.size()));
  for (const KeyAt& k : m.keys) {
    w.u64(k.poll);
    w.u8(k.key.code);
    w.u8(k.key.scan);
  }
}
void write(Writer& w, const DelayChange& m) {
  w.u64(m.fromPoll);
  w.u32(m.delay);
}
void write(Writer& w, const SavedGameCopy& m) {
  w.u64(m.poll);
  w.u8(m.present ? 1 : 0);
  w.blob(m.bytes);
}
void write(Writer& w, const WeekHash& m) {
  w.u32(m.week);
  w.u64(m.poll);
  w.u64(m.hash);
}
void write(Writer& w, const StateDump& m) { w.blob(m.json); }
void write(Writer& w, const Bye& m) { w.text(m.reason, kMaxTextLength); }
void write(Writer& w, const Room& m) {
  w.u8(m.role);
  w.out += m.id.substr(0, kRoomIdBytes);
  w.out.append(kRoomIdBytes - std::min(kRoomIdBytes, m.id.size()), '\0');
}
// An empty overload is still needed, since std::visit must compile for each type in Message; the
// payload length is then 0.
void write(Writer&, const Paired&) {}
void write(Writer&, const Opened&) {}
void write(Writer& w, const Seat& m) {
  w.out += m.id.substr(0, kRoomIdBytes);
  w.out.append(kRoomIdBytes - std::min(kRoomIdBytes, m.id.size()), '\0');
  w.out += m.ticket.substr(0, kTicketBytes);
  w.out.append(kTicketBytes - std::min(kTicketBytes, m.ticket.size()), '\0');
}
void write(Writer& w, const Proof& m) {
  w.out += m.mac.substr(0, kProofBytes);
  w.out.append(kProofBytes - std::min(kProofBytes, m.mac.size()), '\0');
}

}  // namespace

std::string messageName(const Message& message) { return frame::kNames[message.index()]; }

bool plausibleKeystroke(Keystroke key) {
  if (key.code == 0) {
    return key.scan == 59;  // F1
  }
  // A character must come with scan 0, so 'A' with any other scan code is refused, as are control
  // codes such as Escape and Backspace.
  return key.scan == 0 && ((key.code >= 0x20 && key.code <= 0x7e) || key.code == '\r');
}

std::string encode(const Message& message) {
  Writer payload;
  std::visit([&payload](const auto& m) { write(payload, m); }, message);
  Writer frame;
  // The kind is the type's place in Message counted from 1, so reordering that list changes the
  // format. A Ping is kind 4 with length 8, 13 bytes in all.
  frame.u8(static_cast<std::uint8_t>(message.index() + 1));
  frame.u32(static_cast<std::uint32_t>(payload.out.size()));
  return frame.out + payload.out;
}

}  // namespace zf::net
