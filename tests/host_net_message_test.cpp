// The network game's messages: every kind survives its byte form, in any pieces; anything
// malformed, out of bounds or too large is refused with what was wrong; peer addresses; and
// which keys each player may put into the game.
#include <gtest/gtest.h>

#include "host/sources/net/connection.h"
#include "host/sources/net/key_rules.h"
#include "host/sources/net/message.h"
#include "support/test_host.h"

namespace zf::net {
namespace {

// One of each message in the order of their kind numbers, so the entry at index i travels as kind
// i + 1. The round-trip test picks the Keys message by its index 5, so a new kind belongs at the
// end.
std::vector<Message> everyKind() {
  return {Hello{kProtocolVersion, "0.1.0", 0x1234567890abcdefull, 0xa5a5ull, std::string(32, 'n')},
          Welcome{7},
          Refuse{"the picture files differ"},
          Ping{42},
          Pong{43},
          Keys{120, {{115, Keystroke::character('w')}, {118, Keystroke::functionKey(1)}}},
          DelayChange{300, 12},
          SavedGameCopy{55, true, "40\r\n0\r\n"},
          WeekHash{3, 4567, 0xfeedull},
          StateDump{"{\"cash\":1}"},
          Bye{"its game has ended"},
          Proof{std::string(32, 'p')},
          Room{'H', std::string(16, 'r')},
          Paired{},
          Opened{},
          Seat{std::string(16, 's'), std::string(16, 't')}};
}

// Feeds the bytes `piece` at a time and empties the decoder after each feed, since one piece can
// complete several messages. `piece` must not be 0, or the loop would never advance. An unfinished
// message at the end is left out without an error, so callers check the count.
std::vector<Message> decodeAll(const std::string& bytes, std::size_t piece) {
  Decoder d;
  std::vector<Message> out;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    d.feed(std::string_view(bytes).substr(at, piece));
    while (auto m = d.next()) {
      out.push_back(*m);
    }
  }
  return out;
}

TEST(NetMessage, EveryKindComesBackWholeInAnyPieces) {
  std::string stream;
  for (const Message& m : everyKind()) {
    stream += encode(m);
  }
  // The whole stream at once tests many messages in one feed; single bytes test a cut at every
  // place, inside the length too; 3 and 17 make cuts that drift across the message borders.
  for (std::size_t piece : {stream.size(), std::size_t{1}, std::size_t{3}, std::size_t{17}}) {
    const auto back = decodeAll(stream, piece);
    ASSERT_EQ(back.size(), everyKind().size()) << "pieces of " << piece;
    for (std::size_t i = 0; i < back.size(); ++i) {
      // Comparing byte forms needs no equality for each message type. A field lost by both
      // encoding and decoding would not show this way, so the Keys message is looked at field by
      // field below.
      EXPECT_EQ(encode(back[i]), encode(everyKind()[i])) << messageName(back[i]);
    }
  }
  const Keys keys = std::get<Keys>(decodeAll(encode(everyKind()[5]), 2).at(0));
  EXPECT_EQ(keys.coveredTo, 120u);
  ASSERT_EQ(keys.keys.size(), 2u);
  EXPECT_EQ(keys.keys[1].poll, 118u);
  EXPECT_EQ(keys.keys[1].key.scan, 59);
}

// The length is given apart from the payload so that a header can promise more than follows. It
// goes out highest byte first: 70000 becomes 00 01 11 70.
std::string frame(std::uint8_t kind, const std::string& payload, std::uint32_t length) {
  std::string f(1, static_cast<char>(kind));
  for (int i = 3; i >= 0; --i) {
    f.push_back(static_cast<char>((length >> (8 * i)) & 0xff));
  }
  return f + payload;
}
std::string frame(std::uint8_t kind, const std::string& payload) {
  return frame(kind, payload, static_cast<std::uint32_t>(payload.size()));
}
// The lowest `bytes` bytes of `v`, highest first: be(2, 2) is 00 02, and be(65, 1) the single byte
// 0x41.
std::string be(std::uint64_t v, int bytes) {
  std::string s;
  for (int i = bytes - 1; i >= 0; --i) {
    s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }
  return s;
}

struct BadCase {
  const char* name;
  std::string bytes;
  const char* says;
};

// GoogleTest finds this by the type's namespace and prints the name instead of the raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class NetMessageRefused : public ::testing::TestWithParam<BadCase> {};

TEST_P(NetMessageRefused, WithWhatWasWrong) {
  const BadCase& c = GetParam();
  Decoder d;
  try {
    d.feed(c.bytes);
    while (d.next()) {
    }
    // Also reached when the decoder merely waits for more bytes, so a header that promises too
    // much must be refused at once and not left pending.
    FAIL() << "accepted";
  } catch (const ProtocolError& e) {
    EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
  }
}

// Each case breaks one rule and keeps the earlier ones. Kinds 0 and 17 lie just outside 1 to 16. A
// key takes ten bytes, so "tooManyKeys" carries only 64 keys' worth for its count of 65: the count
// must be refused before the keys are read. "textTooLong" likewise claims 201 characters and holds
// 200, yet must be called too long, not cut short. "keysOutOfOrder" has poll 5 before poll 4. The
// names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Bad, NetMessageRefused,
    ::testing::Values(
        BadCase{"unknownKind", frame(0, ""), "unknown kind 0"},
        BadCase{"kindBeyondTheLast", frame(17, ""), "unknown kind 17"},
        // Refused from the header alone, before any of the 4 GiB could be held.
        BadCase{"tooLarge", frame(6, "", 0xffffffffu), "more than such a message holds"},
        BadCase{"saveTooLarge", frame(8, "", 70000), "more than such a message holds"},
        BadCase{"cutShort", frame(4, be(1, 4)), "cut short"},
        BadCase{"extraBytes", frame(6, be(9, 8) + be(0, 1) + "x"), "bytes after its last field"},
        BadCase{"tooManyKeys", frame(6, be(9, 8) + be(65, 1) + std::string(640, '\0')), "65 keys"},
        BadCase{"keystrokeNoKeyboardTypes",
                frame(6, be(9, 8) + be(1, 1) + be(5, 8) + be(7, 1) + be(0, 1)), "no keyboard"},
        BadCase{
            "keysOutOfOrder",
            frame(6, be(9, 8) + be(2, 1) + be(5, 8) + "w" + be(0, 1) + be(4, 8) + "a" + be(0, 1)),
            "out of poll order"},
        BadCase{"proofCutShort", frame(12, std::string(31, 'p')), "cut short"},
        BadCase{"helloWithoutItsNonce", frame(1, be(2, 2) + be(0, 1) + be(0, 8) + be(0, 8)),
                "cut short"},
        BadCase{"roomOfNeitherSide", frame(13, "X" + std::string(16, 'r')), "neither H, J nor W"},
        BadCase{"textNotPrintable", frame(11, be(3, 1) + "a\x1b[", 4), "not printable"},
        BadCase{"textTooLong", frame(11, be(201, 1) + std::string(200, 'a')), "longer than 200"},
        BadCase{"saveFlagNeitherOneNorZero", frame(8, be(1, 8) + be(2, 1) + be(0, 4)), "presence"},
        BadCase{"absentSaveWithText", frame(8, be(1, 8) + be(0, 1) + be(1, 4) + "x"), "not there"},
        BadCase{"blockLongerThanItsLimit", frame(8, be(1, 8) + be(1, 1) + be(70000, 4)),
                "more than"}),
    [](const auto& info) { return std::string(info.param.name); });

// A saved game of the greatest size allowed must pass. One byte short, nothing comes out and all
// of it stays buffered; the last byte releases the message and leaves the buffer empty.
TEST(NetMessage, ABufferHoldsAtMostOneMessageBeingReceived) {
  Decoder d;
  const std::string big = encode(SavedGameCopy{1, true, std::string(kMaxSavedGameBytes, '1')});
  d.feed(std::string_view(big).substr(0, big.size() - 1));
  EXPECT_FALSE(d.next());
  EXPECT_EQ(d.buffered(), big.size() - 1);
  d.feed(std::string_view(big).substr(big.size() - 1));
  ASSERT_TRUE(d.next());
  EXPECT_EQ(d.buffered(), 0u);
}

TEST(NetAddress, HostsPortsAndBothFamilies) {
  struct Case {
    const char* text;
    const char* host;
    std::uint16_t port;
  };
  // A single colon parts host and port, but with two or more and no brackets the whole text is an
  // IPv6 address: "fe80::1:2" keeps its last group and gets the default port. Only brackets let
  // such an address carry a port.
  for (const Case& c :
       {Case{"127.0.0.1", "127.0.0.1", kDefaultPort}, Case{"127.0.0.1:4000", "127.0.0.1", 4000},
        Case{"localhost:65535", "localhost", 65535}, Case{"::1", "::1", kDefaultPort},
        Case{"[::1]", "::1", kDefaultPort}, Case{"[::1]:5000", "::1", 5000},
        Case{"fe80::1:2", "fe80::1:2", kDefaultPort}}) {
    const PeerAddress a = parsePeerAddress(c.text);
    EXPECT_EQ(a.host, c.host) << c.text;
    EXPECT_EQ(a.port, c.port) << c.text;
  }
  // Ports run from 1 to 65535, so 0 and 65536 fail on either side, and "12a" must not be read as
  // 12. An option typed where the address belongs is refused too.
  for (const char* bad : {"", ":4000", "host:", "host:0", "host:65536", "host:12a", "[::1",
                          "[::1]x", "[]:4000", "--headless"}) {
    EXPECT_THROW(parsePeerAddress(bad), ConnectionError) << bad;
  }
  // An IPv6 address with a port and no brackets: the hint shows the form to use.
  for (const auto& [typed, hint] :
       {std::pair{"::1:27199", "[::1]:27199"}, std::pair{"1::2::3", "[ADDRESS]:PORT"}}) {
    // In "::1:27199" the last group has five digits, more than an IPv6 group can have, so the hint
    // can name the address and port. "1::2::3" has no such reading and gets the general form.
    try {
      parsePeerAddress(typed);
      ADD_FAILURE() << typed << " was taken";
    } catch (const ConnectionError& e) {
      EXPECT_NE(std::string(e.what()).find(hint), std::string::npos) << e.what();
    }
  }
}

// `menu` says whether a menu is on the screen, and the same key can change sides with it: '2' is
// company 1's at the menu, while 'w' is refused there and allowed in the game.
TEST(NetKeys, EachPlayerOnlyItsCompanysKeysAndTheCommonOnes) {
  struct Case {
    int company;
    char key;
    bool menu;
    bool allowed;
  };
  const Case cases[] = {
      {1, 'w', false, true},
      {1, 's', false, true},
      {1, '8', false, false},
      {1, '5', false, false},
      {2, '5', false, true},
      {2, '4', false, true},
      {2, 'a', false, false},
      {2, 's', false, false},
      {1, 'p', false, true},
      {2, 'p', false, true},
      {2, '(', false, true},
      {2, '_', false, true},
      {2, 'b', false, true},
      {1, 'l', false, false},
      {1, 't', false, false},
      {1, '\r', false, false},
      // The menu and the level choice: the hosting player's choice only, never the tutorial.
      {1, 'p', true, true},
      {1, 'l', true, true},
      {1, '2', true, true},
      {1, 't', true, false},
      {1, 'w', true, false},
      {2, 'p', true, false},
      {2, '2', true, false},
      {2, '_', true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyAllowed(c.company, Keystroke::character(c.key), c.menu), c.allowed)
        << "company " << c.company << " key " << c.key << " menu " << c.menu;
  }
  // Function keys have no character and so do not fit the table above.
  EXPECT_TRUE(keyAllowed(2, Keystroke::functionKey(1), false));
  EXPECT_FALSE(keyAllowed(2, Keystroke::functionKey(2), false));
}

TEST(NetKeys, TheMenuAndTheLevelChoiceAreSeenOnTheScreen) {
  test::Rig rig;
  // A screen with nothing printed must not count as a menu.
  EXPECT_FALSE(menuShown(rig.m.screen));
  rig.m.screen.enterGraphicsMode();
  rig.m.screen.locate(16, 14);
  rig.m.screen.printItems({"Your choice?"});
  EXPECT_TRUE(menuShown(rig.m.screen));
  EXPECT_TRUE(gameMenuShown(rig.m.screen));
  // Without clearing, the first prompt would still stand at 16 and the game menu would still be
  // seen. The same words at 13 are a menu but not the game's, so the place alone tells the two
  // apart.
  rig.m.screen.clearScreen();
  rig.m.screen.locate(13, 14);
  rig.m.screen.printItems({"Your choice?"});
  EXPECT_TRUE(menuShown(rig.m.screen));
  EXPECT_FALSE(gameMenuShown(rig.m.screen));
}

}  // namespace
}  // namespace zf::net
