// The lockstep source inside one test process: two games on loopback, one of them changed
// behind the game's back, caught at the next week end with both states written; and a
// made-up peer whose bad messages end the connection with what was wrong, and whose keys of
// the other company never reach the game.
#include <gtest/gtest.h>

#include <future>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "host/net/handshake.h"
#include "host/net/net_host.h"
#include "host/run_game.h"
#include "support/net_rig.h"
#include "support/test_host.h"

namespace zf::net {
namespace {

using std::chrono::milliseconds;

std::string saveStorm(unsigned seed, const std::string& keys, std::uint64_t to, bool saves) {
  std::mt19937 random(seed);
  std::ostringstream out;
  for (std::uint64_t poll = 10; poll < to;) {
    poll += 1 + random() % 12;
    out << poll << ' ' << (saves && random() % 10 == 0 ? '(' : keys[random() % keys.size()])
        << '\n';
  }
  return out.str();
}

// Changes one figure of the game it watches at poll `at`, as a fault would, and notes the
// poll of the first week end after it.
class Tamper : public KeySource {
 public:
  explicit Tamper(std::uint64_t at) : at_(at) {}
  void watch(const Game& game) {
    game_ = const_cast<Game*>(&game);
  }
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>&) override {
    if (!game_) {
      return;
    }
    if (poll == at_) {
      game_->s.cash(2) = static_cast<Int>(game_->s.cash(2) + 1);
      week_ = game_->s.weekNumber;
    }
    if (poll > at_ && !weekEndPoll && game_->s.weekNumber != week_) {
      weekEndPoll = poll;
    }
  }
  std::optional<std::uint64_t> weekEndPoll;

 private:
  std::uint64_t at_;
  Game* game_ = nullptr;
  Int week_ = 0;
};

struct Side {
  test::TempFolder folder;
  std::shared_ptr<LockstepSource> source;
  std::vector<std::string> notices;
  std::mutex mutex;
  RunResult result;

  LockstepOptions options(int company, const std::string& keys) {
    LockstepOptions o;
    o.company = company;
    o.script = KeyScript::parse(keys);
    o.gameFolder = folder.path();
    o.notice = [this](const std::string& text) {
      std::lock_guard<std::mutex> lock(mutex);
      notices.push_back(text);
    };
    return o;
  }
  // Plays until the program ends or `polls`, with `extra` watching too.
  void play(std::uint64_t polls, const std::shared_ptr<Tamper>& extra) {
    HeadlessOptions h;
    h.gameFolder = folder.path();
    h.polls = polls;
    // The fault first: it sees the week end even in the poll where the check stops the game.
    if (extra) {
      h.sources.push_back(extra);
    }
    h.sources.push_back(source);
    HeadlessHost host(std::move(h));
    NetHost net(host, *source);
    result = runGame(net, [](const Game&) {}, [&](const Game& g) {
      source->watch(g);
      if (extra) {
        extra->watch(g);
      }
    });
    source->finish("its game has ended");
  }
};

// Two sides connected on loopback, handshake done.
void connect(Side& host, const std::string& hostKeys, Side& join, const std::string& joinKeys) {
  std::promise<std::uint16_t> port;
  auto accepted = std::async(std::launch::async, [&] {
    Link link(Connection::acceptOne(
        0, milliseconds(5000),
        [](std::uint16_t p, void* promise) {
          static_cast<std::promise<std::uint16_t>*>(promise)->set_value(p);
        },
        &port));
    const auto shake = hostHandshake(link, localIdentity(host.folder.path()));
    auto o = host.options(1, hostKeys);
    o.delay = shake.delay;
    host.source = std::make_shared<LockstepSource>(std::move(link), std::move(o));
  });
  Link link(Connection::connectTo({"127.0.0.1", port.get_future().get()}, milliseconds(5000)));
  const auto shake = joinHandshake(link, localIdentity(join.folder.path()));
  auto o = join.options(2, joinKeys);
  o.delay = shake.delay;
  join.source = std::make_shared<LockstepSource>(std::move(link), std::move(o));
  accepted.get();
}

TEST(NetLockstep, AGameChangedOnOneSideIsCaughtAtTheNextWeekEnd) {
  Side host, join;
  connect(host, "1 p\n2 1\n" + saveStorm(11, "wadxs", 20000, true), join,
          saveStorm(12, "84625", 20000, false));
  auto tamper = std::make_shared<Tamper>(900);
  std::thread hostThread([&] { host.play(20000, nullptr); });
  join.play(20000, tamper);
  hostThread.join();

  EXPECT_EQ(host.result.exitStatus, 1);
  EXPECT_EQ(join.result.exitStatus, 1);
  ASSERT_TRUE(tamper->weekEndPoll);
  // Both sides wrote both states, named by the poll of the week end that showed it.
  const std::string stem = "desync-poll" + std::to_string(*tamper->weekEndPoll) + "-";
  for (Side* side : {&host, &join}) {
    for (const char* role : {"host", "joiner"}) {
      const auto file = side->folder.path() / (stem + role + ".json");
      EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
    ASSERT_FALSE(side->notices.empty());
    EXPECT_NE(side->notices.back().find("no longer the same"), std::string::npos)
        << side->notices.back();
  }
  const std::string hostsOwn = test::readFile(host.folder.path() / (stem + "host.json"));
  const std::string joinersOwn = test::readFile(join.folder.path() / (stem + "joiner.json"));
  EXPECT_NE(hostsOwn, joinersOwn);
  EXPECT_EQ(test::readFile(join.folder.path() / (stem + "host.json")), hostsOwn);
  EXPECT_EQ(test::readFile(host.folder.path() / (stem + "joiner.json")), joinersOwn);
}

TEST(NetLockstep, NoDesyncWithoutAFault) {
  Side host, join;
  connect(host, "1 p\n2 1\n" + saveStorm(11, "wadxs", 8000, true), join,
          saveStorm(12, "84625", 8000, false));
  std::thread hostThread([&] { host.play(8000, nullptr); });
  join.play(8000, nullptr);
  hostThread.join();
  EXPECT_EQ(host.result.exitStatus, 0);
  EXPECT_EQ(join.result.exitStatus, 0);
  EXPECT_TRUE(host.notices.empty()) << host.notices.front();
  EXPECT_FALSE(std::filesystem::exists(host.folder.path() / "desync"));
}

}  // namespace
}  // namespace zf::net

namespace zf::net {
namespace {

// A made-up joining machine: it shakes hands as the game does, then sends what a test says,
// byte for byte.
class FakePeer {
 public:
  explicit FakePeer(std::uint16_t port)
      : connection_(Connection::connectTo({"127.0.0.1", port}, milliseconds(5000))) {
    test::TempFolder folder;
    const Identity self = localIdentity(folder.path());
    connection_.send(encode(Hello{kProtocolVersion, self.programVersion, self.picturesHash}));
    for (;;) {
      const Message m = next();
      if (const auto* ping = std::get_if<Ping>(&m)) {
        connection_.send(encode(Pong{ping->stamp}));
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
  void send(const std::string& bytes) {
    connection_.send(bytes);
    connection_.flush(milliseconds(1000));
  }

 private:
  Connection connection_;
  Decoder decoder_;
};

std::string keysBytes(std::uint64_t covered, std::vector<KeyAt> keys) {
  return encode(Keys{covered, std::move(keys)});
}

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
  test::TempFolder dir;
  const auto log = dir.path() / "host.log";
  test::Process host(ZIMBRO_EXE,
                     {"--headless", "--dir", dir.path().string(), "--host", "0", "--polls", "400",
                      "--record", (dir.path() / "record.txt").string()},
                     log);
  const auto port = test::hostedPort(log);
  ASSERT_TRUE(port);
  FakePeer peer(*port);
  peer.send(keysBytes(60, {}));
  peer.untilHostCovers(50);
  peer.send(c.bytes);
  ASSERT_EQ(host.wait(), 0) << test::readFile(log);
  const std::string text = test::readFile(log);
  EXPECT_NE(text.find(c.hostSays), std::string::npos) << text;
  EXPECT_NE(text.find("the computer plays company 2"), std::string::npos) << text;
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

TEST(NetBadPeer, KeysOfTheOtherCompanyNeverReachTheGame) {
  test::TempFolder dir;
  const auto log = dir.path() / "host.log";
  const auto record = dir.path() / "record.txt";
  test::writeFile(dir.path() / "keys.txt", "1 p\n2 1\n");
  test::Process host(ZIMBRO_EXE,
                     {"--headless", "--dir", dir.path().string(), "--host", "0", "--polls", "300",
                      "--keys", (dir.path() / "keys.txt").string(), "--record", record.string()},
                     log);
  const auto port = test::hostedPort(log);
  ASSERT_TRUE(port);
  FakePeer peer(*port);
  // Company 1's keys, a menu key and the tutorial's, then one key of its own company.
  peer.send(keysBytes(9, {}));
  peer.send(keysBytes(300, {{100, Keystroke::character('w')},
                            {101, Keystroke::character('s')},
                            {102, Keystroke::character('l')},
                            {103, Keystroke::character('t')},
                            {104, Keystroke::character('\r')},
                            {105, Keystroke::character('8')}}));
  ASSERT_EQ(host.wait(), 0) << test::readFile(log);
  const std::string keys = test::readFile(record);
  EXPECT_NE(keys.find("105 8"), std::string::npos) << keys;
  for (const char* never : {"100 w", "101 s", "102 l", "103 t", "104 #13"}) {
    EXPECT_EQ(keys.find(never), std::string::npos) << never << " in\n" << keys;
  }
}

}  // namespace
}  // namespace zf::net
