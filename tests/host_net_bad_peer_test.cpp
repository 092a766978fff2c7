// A made-up peer against a real hosting zimbro: its bad messages end the connection with
// what was wrong while the game goes on with the computer, and its keys of the other company,
// the menu's and the tutorial's never reach the game.
#include <gtest/gtest.h>

#include "host/sources/net/connection.h"
#include "host/sources/net/handshake.h"
#include "host/sources/net/message.h"
#include "support/net_endings.h"
#include "support/net_rig.h"
#include "support/test_host.h"

namespace zf::net {
namespace {

using std::chrono::milliseconds;

constexpr const char* kCode = "7KQM3X";

// A made-up joining machine: it shakes hands as the game does, then sends what a test says,
// byte for byte.
class FakePeer {
 public:
  explicit FakePeer(std::uint16_t port)
      : connection_(Connection::connectTo({"127.0.0.1", port}, milliseconds(5000))) {
    test::TempFolder folder;
    const Identity self = localIdentity(folder.path());
    connection_.send(encode(Room{'J', roomOf(kCode)}));
    EXPECT_TRUE(std::holds_alternative<Paired>(next()));
    const std::string nonce = freshNonce();
    connection_.send(encode(
        Hello{kProtocolVersion, self.programVersion, self.picturesHash, self.arithmetic, nonce}));
    const Message hello = next();
    const SessionKeys keys(kCode, std::get<Hello>(hello).nonce, nonce);
    connection_.send(encode(Proof{keys.proof(2)}));
    seal_.emplace(keys.sealFrom(2));
    EXPECT_TRUE(keys.proofHolds(1, std::get<Proof>(next()).mac));
    decoder_.sealWith(keys.sealFrom(1));
    for (;;) {
      const Message m = next();
      if (const auto* ping = std::get_if<Ping>(&m)) {
        connection_.send(sealed(encode(Pong{ping->stamp})));
      } else if (std::holds_alternative<Welcome>(m)) {
        return;
      }
    }
  }
  // The next message of the host, waiting at most two seconds.
  Message next() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
      if (auto m = decoder_.next()) {
        return *m;
      }
      std::string bytes;
      if (!connection_.receive(bytes, milliseconds(50))) {
        throw std::runtime_error("the host closed the connection");
      }
      decoder_.feed(bytes);
    }
    throw std::runtime_error("nothing from the host");
  }
  // Reads the host's keys until its word covers `poll`.
  void untilHostCovers(std::uint64_t poll) {
    for (;;) {
      const Message m = next();
      if (const auto* keys = std::get_if<Keys>(&m); keys && keys->coveredTo >= poll) {
        return;
      }
    }
  }
  // Sends `bytes`, each whole message in them with its seal, as the game would.
  void send(const std::string& bytes) {
    connection_.send(sealed(bytes));
    connection_.flush(milliseconds(1000));
  }

 private:
  std::string sealed(std::string_view bytes) {
    std::string out;
    while (bytes.size() >= 5) {
      std::size_t length = 0;
      for (std::size_t i = 1; i < 5; ++i) {
        length = (length << 8) | static_cast<std::uint8_t>(bytes[i]);
      }
      if (bytes.size() - 5 < length) {
        break;
      }
      const std::string_view message = bytes.substr(0, 5 + length);
      out.append(message);
      out += seal_->tag(message);
      bytes.remove_prefix(message.size());
    }
    return out.append(bytes);
  }
  Connection connection_;
  Decoder decoder_;
  std::optional<MessageSeal> seal_;
};

std::string keysBytes(std::uint64_t covered, std::vector<KeyAt> keys) {
  return encode(Keys{covered, std::move(keys)});
}

// A real zimbro hosting a game of `polls` polls with the code, in a folder of its own, with
// `extra` options and, when `recorded`, its keys recorded in `record`; its port, once its log
// says it, in `port`.
struct HostingZimbro {
  HostingZimbro(const char* polls, bool recorded, const std::vector<std::string>& extra = {})
      : log(dir.path() / "host.log"),
        record(dir.path() / "record.txt"),
        process(ZIMBRO_EXE, args(polls, recorded, extra), log),
        port(test::hostedPort(log)) {}
  std::vector<std::string> args(const char* polls, bool recorded,
                                const std::vector<std::string>& extra) const {
    std::vector<std::string> all = {"--headless", "--dir", dir.path().string(), "--host", "0",
                                    "--code",     kCode,   "--polls",           polls};
    all.insert(all.end(), extra.begin(), extra.end());
    if (recorded) {
      all.insert(all.end(), {"--record", record.string()});
    }
    return all;
  }
  test::TempFolder dir;
  std::filesystem::path log;
  std::filesystem::path record;
  test::Process process;
  std::optional<std::uint16_t> port;
};

struct BadPeerCase {
  const char* name;
  // What the peer sends once the host's game has passed poll 40 (and waits at poll 61, for
  // the peer's word covers 60).
  std::string bytes;
  const char* hostSays;
};

void PrintTo(const BadPeerCase& c, std::ostream* os) { *os << c.name; }

class NetBadPeer : public ::testing::TestWithParam<BadPeerCase> {};

TEST_P(NetBadPeer, EndsTheConnectionWithWhatWasWrongAndTheGameGoesOn) {
  const BadPeerCase& c = GetParam();
  HostingZimbro host("400", true);
  ASSERT_TRUE(host.port);
  FakePeer peer(*host.port);
  peer.send(keysBytes(60, {}));
  peer.untilHostCovers(50);
  peer.send(c.bytes);
  ASSERT_TRUE(test::endedWell(host.process));
  const std::string text = test::readFile(host.log);
  EXPECT_TRUE(test::says(text, c.hostSays));
  EXPECT_TRUE(test::says(text, "the computer plays company 2"));
}

INSTANTIATE_TEST_SUITE_P(
    Bad, NetBadPeer,
    ::testing::Values(
        BadPeerCase{"keyForAPollPassed", keysBytes(70, {{20, Keystroke::character('8')}}),
                    "a key for poll 20, already passed"},
        // Both in one piece: the host takes the second before it can reach poll 70.
        BadPeerCase{"keyForAPollItHadCovered",
                    keysBytes(90, {}) + keysBytes(95, {{70, Keystroke::character('8')}}),
                    "which it had said was complete"},
        BadPeerCase{"keysTooFarAhead", keysBytes(1000000, {}), "too far ahead"},
        BadPeerCase{"wordGoingBack", keysBytes(55, {}), "after poll 60"},
        BadPeerCase{"unknownKind", std::string("\x2a\0\0\0\0", 5), "unknown kind 42"},
        BadPeerCase{"tooLarge", std::string("\x06\xff\xff\xff\xff", 5),
                    "more than such a message holds"},
        BadPeerCase{"delayChangeFromTheJoiner", encode(DelayChange{500, 10}),
                    "only the hosting machine sets"},
        BadPeerCase{"helloDuringTheGame", encode(Hello{}), "a hello message during the game"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether any desync report is in `dir`.
bool anyReport(const std::filesystem::path& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("desync", 0) == 0) {
      return true;
    }
  }
  return false;
}

TEST(NetBadPeer, ALostPeersLastWeekHashNeverStopsTheGameLater) {
  HostingZimbro host("900", false);
  ASSERT_TRUE(host.port);
  {
    FakePeer peer(*host.port);
    // A week end of its own at poll 300, which the host's game will never have; then gone.
    peer.send(keysBytes(60, {}) + encode(WeekHash{1, 300, 0x1234}));
    peer.untilHostCovers(50);
  }
  ASSERT_TRUE(test::endedWell(host.process));
  const std::string text = test::readFile(host.log);
  EXPECT_TRUE(test::says(text, "the computer plays company 2"));
  EXPECT_FALSE(test::says(text, "differ"));
  EXPECT_FALSE(anyReport(host.dir.path()));
}

TEST(NetBadPeer, AStateNobodyAskedForIsNeitherWrittenNorStopsTheGame) {
  HostingZimbro host("700", false);
  ASSERT_TRUE(host.port);
  FakePeer peer(*host.port);
  peer.send(keysBytes(790, {}) + encode(StateDump{std::string(1 << 20, 'x')}));
  ASSERT_TRUE(test::endedWell(host.process));
  const std::string text = test::readFile(host.log);
  EXPECT_FALSE(test::says(text, "differ"));
  EXPECT_FALSE(test::says(text, "computer plays"));
  EXPECT_FALSE(anyReport(host.dir.path()));
}

TEST(NetBadPeer, KeysOfTheOtherCompanyNeverReachTheGame) {
  test::TempFolder keysDir;
  const auto keysFile = keysDir.path() / "keys.txt";
  test::writeFile(keysFile, "1 p\n2 1\n");
  HostingZimbro host("300", true, {"--keys", keysFile.string()});
  ASSERT_TRUE(host.port);
  FakePeer peer(*host.port);
  // Company 1's keys, a menu key and the tutorial's, then one key of its own company.
  peer.send(keysBytes(9, {}));
  peer.send(keysBytes(300, {{100, Keystroke::character('w')},
                            {101, Keystroke::character('s')},
                            {102, Keystroke::character('l')},
                            {103, Keystroke::character('t')},
                            {104, Keystroke::character('\r')},
                            {105, Keystroke::character('8')}}));
  ASSERT_TRUE(test::endedWell(host.process));
  const std::string keys = test::readFile(host.record);
  EXPECT_TRUE(test::says(keys, "105 8"));
  for (const char* never : {"100 w", "101 s", "102 l", "103 t", "104 #13"}) {
    EXPECT_FALSE(test::says(keys, never));
  }
}

}  // namespace
}  // namespace zf::net
