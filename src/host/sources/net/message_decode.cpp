// Reading the network messages: every field checked as it is taken, every length against the
// largest its kind may have before anything of it is held.
#include "host/sources/net/message.h"
#include "host/sources/net/message_frame.h"

namespace zf::net {
namespace {

using frame::kHeaderBytes;
using frame::kMaxPayload;
using frame::kMaxVersionLength;
using frame::kNames;

// Turns the bytes of a connection back into messages. Decoder::feed gathers bytes that may end
// anywhere within a message, and Decoder::next hands out one whole message at a time, or nothing
// while its bytes are still coming. A frame is a kind byte, a four-byte length, the payload and,
// once a seal is set, a tag. The tag is checked before the payload goes through Reader and read,
// which take the fields in wire order. Bytes that break a rule end in ProtocolError.
class Reader {
 public:
  Reader(std::string_view bytes, const char* kind) : bytes_(bytes), kind_(kind) {}
  std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)[0]); }
  std::uint16_t u16() { return static_cast<std::uint16_t>(unsignedBytes(2)); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(unsignedBytes(4)); }
  std::uint64_t u64() { return unsignedBytes(8); }
  std::string text(std::size_t limit) {
    const std::size_t n = u8();
    // The length byte is judged before any text is taken: with a limit of 64, a length of 65
    // throws here even if the 65 bytes have come.
    if (n > limit) {
      wrong("a text longer than " + std::to_string(limit) + " characters");
    }
    std::string s(take(n));
    for (char c : s) {
      // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
      // unsigned, they fail the second.
      if (c < 0x20 || c > 0x7e) {
        wrong("a text with a character that is not printable");
      }
    }
    return s;
  }
  std::string blob(std::size_t limit) {
    const std::size_t n = u32();
    if (n > limit) {
      wrong("a block of " + std::to_string(n) + " bytes, more than " + std::to_string(limit));
    }
    return std::string(take(n));
  }
  std::string fixed(std::size_t n) { return std::string(take(n)); }
  void end() const {
    if (at_ != bytes_.size()) {
      wrong("bytes after its last field");
    }
  }
  [[noreturn]] void wrong(const std::string& what) const {
    throw ProtocolError(std::string("the ") + kind_ + " message holds " + what);
  }

 private:
  std::string_view take(std::size_t n) {
    // at_ never passes the size, so the subtraction cannot wrap; at_ + n is not formed until n is
    // known to fit.
    if (bytes_.size() - at_ < n) {
      throw ProtocolError(std::string("the ") + kind_ + " message is cut short");
    }
    const std::string_view part = bytes_.substr(at_, n);
    at_ += n;
    return part;
  }
  std::uint64_t unsignedBytes(int n) {
    const std::string_view b = take(static_cast<std::size_t>(n));
    std::uint64_t v = 0;
    for (char c : b) {
      // Most significant byte first: 01 02 gives 1 * 256 + 2 = 258. The cast keeps a byte such as
      // 0xff from being sign-extended over the higher bits.
      v = (v << 8) | static_cast<std::uint8_t>(c);
    }
    return v;
  }
  // A view of the decoder's buffer, not a copy: the buffer must not change while fields are being
  // read.
  std::string_view bytes_;
  std::size_t at_ = 0;
  const char* kind_;
};

// Here kind counts from 0, one less than the byte on the wire, and follows the order of
// kMaxPayload and kNames. checkHeader has refused kinds beyond the table, so the default case is
// reached by the last one, 15.
Message read(std::size_t kind, Reader& r) {
  switch (kind) {
    case 0: {
      Hello m;
      m.protocol = r.u16();
      m.programVersion = r.text(kMaxVersionLength);
      m.picturesHash = r.u64();
      m.arithmetic = r.u64();
      m.nonce = r.fixed(kNonceBytes);
      return m;
    }
    case 1:
      return Welcome{r.u32()};
    case 2:
      return Refuse{r.text(kMaxTextLength)};
    case 3:
      return Ping{r.u64()};
    case 4:
      return Pong{r.u64()};
    case 5: {
      Keys m;
      m.coveredTo = r.u64();
      const std::size_t n = r.u8();
      if (n > kMaxKeysPerMessage) {
        r.wrong(std::to_string(n) + " keys, more than " + std::to_string(kMaxKeysPerMessage));
      }
      for (std::size_t i = 0; i < n; ++i) {
        KeyAt k;
        k.poll = r.u64();
        k.key.code = r.u8();
        k.key.scan = r.u8();
        if (!plausibleKeystroke(k.key)) {
          r.wrong("a keystroke no keyboard of the game types");
        }
        // Several keys may share a poll: polls 7, 7, 9 pass, while 7, 6 throws.
        if (!m.keys.empty() && k.poll < m.keys.back().poll) {
          r.wrong("keys out of poll order");
        }
        m.keys.push_back(k);
      }
      return m;
    }
    case 6: {
      DelayChange m;
      m.fromPoll = r.u64();
      m.delay = r.u32();
      return m;
    }
    case 7: {
      SavedGameCopy m;
      m.poll = r.u64();
      const std::uint8_t present = r.u8();
      if (present > 1) {
        r.wrong("a presence flag that is neither 0 nor 1");
      }
      m.present = present == 1;
      m.bytes = r.blob(kMaxSavedGameBytes);
      // The block's length is on the wire even when no game is present, and must then be zero. A
      // game that is present may still be empty.
      if (!m.present && !m.bytes.empty()) {
        r.wrong("the text of a saved game that is not there");
      }
      return m;
    }
    case 8: {
      WeekHash m;
      m.week = r.u32();
      m.poll = r.u64();
      m.hash = r.u64();
      return m;
    }
    case 9:
      return StateDump{r.blob(kMaxStateBytes)};
    case 10:
      return Bye{r.text(kMaxTextLength)};
    case 11:
      return Proof{r.fixed(kProofBytes)};
    case 12: {
      Room m;
      m.role = r.u8();
      if (m.role != 'H' && m.role != 'J' && m.role != 'W') {
        r.wrong("a side that is neither H, J nor W");
      }
      m.id = r.fixed(kRoomIdBytes);
      return m;
    }
    case 13:
      return Paired{};
    case 14:
      return Opened{};
    default: {
      Seat m;
      m.id = r.fixed(kRoomIdBytes);
      m.ticket = r.fixed(kTicketBytes);
      return m;
    }
  }
}

}  // namespace

void Decoder::feed(std::string_view bytes) {
  if (start_ > 0 && start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  }
  buffer_.append(bytes);
  // Looks at the front message's header as soon as its five bytes are in, so an oversized length
  // throws before its payload is gathered.
  checkHeader();
}

void Decoder::checkHeader() const {
  if (buffer_.size() - start_ < kHeaderBytes) {
    return;
  }
  const std::size_t kind = static_cast<std::uint8_t>(buffer_[start_]);
  // Kind 0 must be refused here, since the tables are indexed with kind - 1.
  if (kind == 0 || kind > kMaxPayload.size()) {
    throw ProtocolError("a message of unknown kind " + std::to_string(kind));
  }
  std::size_t length = 0;
  for (std::size_t i = 1; i < kHeaderBytes; ++i) {
    length = (length << 8) | static_cast<std::uint8_t>(buffer_[start_ + i]);
  }
  if (length > kMaxPayload[kind - 1]) {
    throw ProtocolError(std::string("a ") + kNames[kind - 1] + " message of " +
                        std::to_string(length) + " bytes, more than such a message holds");
  }
}

std::optional<Message> Decoder::next() {
  // Needed again here: feed checked just the front message, and taking that one brings another
  // header to the front.
  checkHeader();
  if (buffer_.size() - start_ < kHeaderBytes) {
    return std::nullopt;
  }
  const std::size_t kind = static_cast<std::uint8_t>(buffer_[start_]) - 1u;
  std::size_t length = 0;
  for (std::size_t i = 1; i < kHeaderBytes; ++i) {
    length = (length << 8) | static_cast<std::uint8_t>(buffer_[start_ + i]);
  }
  const std::size_t tagBytes = seal_ ? kTagBytes : 0;
  // The length counts the payload alone. An unsealed ping needs 5 + 8 bytes in the buffer; a
  // sealed one needs kTagBytes more. Until then start_ stays put, and a later call begins again at
  // the same header.
  if (buffer_.size() - start_ - kHeaderBytes < length + tagBytes) {
    return std::nullopt;
  }
  // The seal covers the header too, so a changed kind or length fails along with a changed
  // payload.
  const std::string_view whole = std::string_view(buffer_).substr(start_, kHeaderBytes + length);
  if (seal_ && !seal_->open(whole, std::string_view(buffer_).substr(start_ + kHeaderBytes + length,
                                                                    kTagBytes))) {
    throw ProtocolError(std::string("a ") + kNames[kind] +
                        " message whose seal is wrong: it was changed, replayed or reordered on "
                        "the way, or its sender does not know the code");
  }
  Reader r(whole.substr(kHeaderBytes), kNames[kind]);
  Message m = read(kind, r);
  // A payload within its kind's limit can still be longer than its fields; the leftover bytes are
  // refused.
  r.end();
  // Reached after the message has been read in full. Its texts and blocks are copies by now, so
  // the buffer may be cleared or shifted below.
  start_ += kHeaderBytes + length + tagBytes;
  if (start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  } else if (start_ > 64 * 1024) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  return m;
}

}  // namespace zf::net
