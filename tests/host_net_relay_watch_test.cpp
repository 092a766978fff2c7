// Watchers of a game hosted through a relay: a real `zimbro --relay`, a host through it
// (`--host --via`), a joiner and headless watchers (`--watch RELAY:PORT --code`), or made-up
// ones. A watcher's game is the players' at every week end and at its last poll, from the
// start or late; a code that names no game, a stranger who names the room without the code,
// and a game that takes no watchers are refused; the host's limit holds; and a watcher that
// stops reading never holds up the game.
#include <gtest/gtest.h>

#include <thread>

#include "host/sources/net/connection.h"
#include "host/sources/net/handshake.h"
#include "host/sources/net/link.h"
#include "support/net_pair.h"

namespace zf {
namespace {

using net::Connection;
using std::chrono::milliseconds;
using test::Process;
using test::readFile;
using test::storm;
using test::weekOf;

std::string hostKeys(unsigned seed, std::uint64_t polls) {
  return "1 p\n2 1\n" + storm(seed, "wadxs", 10, polls, true);
}

// A relay process, a host through it and (once asked) a joiner, perhaps through the delaying
// proxy between it and the relay.
struct RelayedGame {
  test::Pair pair;
  std::unique_ptr<Process> relay;
  std::uint16_t relayPort = 0;
  std::unique_ptr<test::DelayProxy> proxy;

  RelayedGame() {
    relay = std::make_unique<Process>(
        test::exe(), std::vector<std::string>{"--relay", "0", "--listen", "127.0.0.1"},
        pair.file("relay.log"));
    const auto port = test::hostedPort(pair.file("relay.log"));
    EXPECT_TRUE(port) << readFile(pair.file("relay.log"));
    relayPort = port.value_or(0);
  }
  std::string relayAddress() const { return "127.0.0.1:" + std::to_string(relayPort); }

  // The host's options; it has opened its room at the relay once this returns.
  void startHost(const std::string& keys, const std::vector<std::string>& extra) {
    test::writeFile(pair.file("host-keys.txt"), keys);
    std::vector<std::string> args = {"--headless",
                                     "--dir",
                                     pair.hostDir.string(),
                                     "--host",
                                     "--via",
                                     relayAddress(),
                                     "--code",
                                     pair.code,
                                     "--keys",
                                     pair.file("host-keys.txt").string(),
                                     "--state",
                                     pair.file("host.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    pair.host = std::make_unique<Process>(test::exe(), args, pair.file("host.log"));
    for (int i = 0;
         i < 1000 && readFile(pair.file("host.log")).find("at the relay") == std::string::npos;
         ++i) {
      std::this_thread::sleep_for(milliseconds(10));
    }
    ASSERT_NE(readFile(pair.file("host.log")).find("at the relay"), std::string::npos)
        << readFile(pair.file("host.log"));
  }
  void startJoin(const std::string& keys, const std::vector<std::string>& extra,
                 std::optional<test::ProxyOptions> through = std::nullopt) {
    test::writeFile(pair.file("join-keys.txt"), keys);
    std::uint16_t port = relayPort;
    if (through) {
      proxy = std::make_unique<test::DelayProxy>(relayPort, *through);
      port = proxy->port();
    }
    std::vector<std::string> args = {"--headless",
                                     "--dir",
                                     pair.joinDir.string(),
                                     "--join",
                                     "127.0.0.1:" + std::to_string(port),
                                     "--code",
                                     pair.joinCode,
                                     "--keys",
                                     pair.file("join-keys.txt").string(),
                                     "--state",
                                     pair.file("join.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    pair.join = std::make_unique<Process>(test::exe(), args, pair.file("join.log"));
  }
  // A headless watcher through the relay, to poll `polls` as both players do.
  std::unique_ptr<Process> startWatcher(const std::string& name, std::uint64_t polls,
                                        const std::string& code) const {
    const auto dir = pair.file(name);
    std::filesystem::create_directories(dir);
    return std::make_unique<Process>(
        test::exe(),
        std::vector<std::string>{"--headless", "--dir", dir.string(), "--watch", relayAddress(),
                                 "--code", code, "--polls", std::to_string(polls), "--state",
                                 pair.file(name + ".json").string()},
        pair.file(name + ".log"));
  }
  std::string logs() const { return pair.logs() + "\nrelay: " + readFile(pair.file("relay.log")); }
};

// How many week ends the watcher's log says it found equal to the host's.
int weeksWatched(const std::string& log) {
  const auto at = log.find(" week ends watched, each equal");
  if (at == std::string::npos) {
    return -1;
  }
  const auto start = log.rfind(' ', at - 1);
  return std::atoi(log.c_str() + start + 1);
}

TEST(NetRelayWatch, WatchersFromTheStartAndLateSeeBothPlayersGameWeekEndByWeekEnd) {
  RelayedGame game;
  // Through a slow proxy between the joiner and the relay the headless game goes at about
  // the pace of a window's, so that the late watcher comes well into it.
  constexpr std::uint64_t kPolls = 3000;
  const std::string polls = std::to_string(kPolls);
  game.startHost(hostKeys(21, kPolls), {"--polls", polls});
  auto early = game.startWatcher("early", kPolls, game.pair.code);
  game.startJoin(storm(22, "84625", 10, kPolls, false), {"--polls", polls},
                 test::ProxyOptions{60, 0, 0, 5});
  std::this_thread::sleep_for(std::chrono::seconds(4));
  auto late = game.startWatcher("late", kPolls, "7kqm3x");
  game.pair.finish();
  ASSERT_EQ(game.pair.hostStatus, 0) << game.logs();
  ASSERT_EQ(game.pair.joinStatus, 0) << game.logs();
  ASSERT_EQ(early->wait(), 0) << readFile(game.pair.file("early.log"));
  ASSERT_EQ(late->wait(), 0) << readFile(game.pair.file("late.log"));
  const std::string hostState = readFile(game.pair.file("host.json"));
  EXPECT_GE(weekOf(hostState), 2);
  EXPECT_EQ(hostState, readFile(game.pair.file("join.json")));
  EXPECT_EQ(hostState, readFile(game.pair.file("early.json")));
  EXPECT_EQ(hostState, readFile(game.pair.file("late.json")));
  // The early one compared every change of week (the first week's start among them); the
  // late one every change of week after the game so far, which it checked as it caught up.
  EXPECT_EQ(weeksWatched(readFile(game.pair.file("early.log"))), weekOf(hostState))
      << readFile(game.pair.file("early.log"));
  EXPECT_EQ(weeksWatched(readFile(game.pair.file("late.log"))), weekOf(hostState))
      << readFile(game.pair.file("late.log"));
  const std::string hostLog = readFile(game.pair.file("host.log"));
  const auto from = hostLog.rfind("is watching from poll ");
  ASSERT_NE(from, std::string::npos) << hostLog;
  EXPECT_GT(std::atoi(hostLog.c_str() + from + 22), 300) << hostLog;
}

// A made-up watcher through the relay: it names the room of `room`'s code and proves
// `code`, as the game's watcher does.
struct FakeWatcher {
  FakeWatcher(std::uint16_t port, const std::string& room, const std::string& code)
      : link(Connection::connectTo({"127.0.0.1", port}, milliseconds(5000))) {
    test::TempFolder folder;
    link.send(net::Room{'W', net::roomOf(room)});
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(10000);
    for (;;) {
      auto m = link.receive(milliseconds(100));
      if (m && std::holds_alternative<net::Paired>(*m)) {
        break;
      }
      if (m && std::holds_alternative<net::Refuse>(*m)) {
        throw net::HandshakeRefused(std::get<net::Refuse>(*m).reason);
      }
      if (m || std::chrono::steady_clock::now() > deadline) {
        throw net::LinkLost("no pairing");
      }
    }
    net::watchHandshake(link, net::localIdentity(folder.path()), code);
  }
  net::Link link;
};

// A game that lasts some seconds: the joiner through a slow proxy.
void startSlowGame(RelayedGame& game, std::uint64_t polls,
                   const std::vector<std::string>& hostExtra) {
  std::vector<std::string> extra = {"--polls", std::to_string(polls)};
  extra.insert(extra.end(), hostExtra.begin(), hostExtra.end());
  game.startHost(hostKeys(23, polls), extra);
  game.startJoin(storm(24, "84625", 10, polls, false), {"--polls", std::to_string(polls)},
                 test::ProxyOptions{40, 0, 0, 6});
}

struct StrangerCase {
  const char* name;
  const char* room;  // the code whose room the stranger names
  bool hostThere;
  const char* told;
};

void PrintTo(const StrangerCase& c, std::ostream* os) { *os << c.name; }

class NetRelayWatchStranger : public ::testing::TestWithParam<StrangerCase> {};

TEST_P(NetRelayWatchStranger, IsRefusedWithTheReasonAndTheGameGoesOn) {
  const StrangerCase& c = GetParam();
  RelayedGame game;
  if (c.hostThere) {
    startSlowGame(game, 1500, {});
    // The players are paired: a stranger's miss slows down its address (here the joiner's
    // too) only for later rooms.
    for (int i = 0;
         i < 500 && readFile(game.pair.file("host.log")).find("player joined") == std::string::npos;
         ++i) {
      std::this_thread::sleep_for(milliseconds(10));
    }
  }
  const auto start = std::chrono::steady_clock::now();
  std::string told;
  try {
    // It names the room `room` names, and proves another code.
    FakeWatcher stranger(game.relayPort, c.room, "ABCDEF");
    told = "admitted";
  } catch (const std::runtime_error& e) {
    told = e.what();
  }
  EXPECT_NE(told.find(c.told), std::string::npos) << told;
  // Told after a wait, as at a direct host's door or for a joiner at the relay.
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(400)) << told;
  if (!c.hostThere) {
    return;
  }
  game.pair.finish();
  EXPECT_EQ(game.pair.hostStatus, 0) << game.logs();
  EXPECT_EQ(game.pair.joinStatus, 0) << game.logs();
  EXPECT_EQ(readFile(game.pair.file("host.json")), readFile(game.pair.file("join.json")));
}

INSTANTIATE_TEST_SUITE_P(
    Strangers, NetRelayWatchStranger,
    ::testing::Values(
        // Knows the room (it listened to a joiner) but not the code: the host refuses it.
        StrangerCase{"roomWithoutTheCode", "7KQM3X", true, "wrong code"},
        StrangerCase{"anotherCode", "ABCDEF", true, "no game with this code is at the relay"},
        StrangerCase{"noGameAtAll", "7KQM3X", false, "no game with this code is at the relay"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NetRelayWatch, AWatcherWithTheCodeOfNoGameIsToldSo) {
  RelayedGame game;
  auto watcher = game.startWatcher("lost", 100, "ABC-DEF");
  EXPECT_EQ(watcher->wait(), 1);
  EXPECT_NE(readFile(game.pair.file("lost.log")).find("no game with this code is at the relay"),
            std::string::npos)
      << readFile(game.pair.file("lost.log"));
}

struct LimitCase {
  const char* name;
  int watchers;
  int admitted;  // of three that come
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class NetRelayWatchLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(NetRelayWatchLimit, TheHostTakesNoMoreWatchersThanItWasTold) {
  const LimitCase& c = GetParam();
  RelayedGame game;
  startSlowGame(game, 1500, {"--watchers", std::to_string(c.watchers)});
  std::vector<std::unique_ptr<FakeWatcher>> admitted;
  int refused = 0;
  for (int i = 0; i < 3; ++i) {
    try {
      auto w = std::make_unique<FakeWatcher>(game.relayPort, "7KQM3X", "7KQM3X");
      // An admitted watcher is sent the game's keys; a refused one the reason.
      const auto first = w->link.receive(milliseconds(3000));
      ASSERT_TRUE(first);
      if (const auto* refuse = std::get_if<net::Refuse>(&*first)) {
        EXPECT_EQ(refuse->reason, "the game has as many watchers as it takes");
        ++refused;
      } else {
        EXPECT_TRUE(std::holds_alternative<net::Keys>(*first)) << net::messageName(*first);
        admitted.push_back(std::move(w));
      }
    } catch (const net::HandshakeRefused& e) {
      // A host that takes no watchers gave its room no seats: the relay says so.
      EXPECT_EQ(c.watchers, 0) << e.what();
      EXPECT_STREQ(e.what(), "this game takes no watchers");
      ++refused;
    }
  }
  EXPECT_EQ(static_cast<int>(admitted.size()), c.admitted);
  EXPECT_EQ(refused, 3 - c.admitted);
  game.pair.finish();
  EXPECT_EQ(game.pair.hostStatus, 0) << game.logs();
  EXPECT_EQ(readFile(game.pair.file("host.json")), readFile(game.pair.file("join.json")));
}

INSTANTIATE_TEST_SUITE_P(Limits, NetRelayWatchLimit,
                         ::testing::Values(LimitCase{"none", 0, 0}, LimitCase{"one", 1, 1},
                                           LimitCase{"two", 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NetRelayWatch, AWatcherThatTypesIsDroppedAndTheGameGoesOn) {
  RelayedGame game;
  startSlowGame(game, 1200, {});
  FakeWatcher w(game.relayPort, "7KQM3X", "7KQM3X");
  ASSERT_TRUE(w.link.receive(milliseconds(3000)));
  w.link.send(net::Keys{5000, {{4000, Keystroke::character('w')}}});
  std::optional<net::Message> last;
  try {
    const auto until = std::chrono::steady_clock::now() + milliseconds(10000);
    while (std::chrono::steady_clock::now() < until) {
      if (auto m = w.link.receive(milliseconds(50))) {
        last = m;
      }
    }
  } catch (const net::LinkLost&) {
    // Ended: `last` is the host's last word.
  }
  ASSERT_TRUE(last);
  ASSERT_TRUE(std::holds_alternative<net::Bye>(*last)) << net::messageName(*last);
  EXPECT_EQ(std::get<net::Bye>(*last).reason, "a watcher sends nothing");
  game.pair.finish();
  EXPECT_EQ(game.pair.hostStatus, 0) << game.logs();
  EXPECT_EQ(readFile(game.pair.file("host.json")), readFile(game.pair.file("join.json")));
}

TEST(NetRelayWatch, AWatcherThatStopsReadingNeverHoldsUpTheGame) {
  RelayedGame game;
  // Sixty weeks, sent to a watcher who reads none: it is dropped well before the end.
  constexpr std::uint64_t kPolls = 80000;
  const std::string polls = std::to_string(kPolls);
  game.startHost(hostKeys(25, kPolls), {"--polls", polls});
  FakeWatcher sleeper(game.relayPort, "7KQM3X", "7KQM3X");
  // A small machine's buffer: the watcher's own system takes in only a little of the game.
  sleeper.link.limitReceiveBuffer(4096);
  game.startJoin(storm(26, "84625", 10, kPolls, false), {"--polls", polls});
  game.pair.finish();
  ASSERT_EQ(game.pair.hostStatus, 0) << game.logs();
  ASSERT_EQ(game.pair.joinStatus, 0) << game.logs();
  const std::string hostState = readFile(game.pair.file("host.json"));
  EXPECT_GE(weekOf(hostState), 20);
  EXPECT_EQ(hostState, readFile(game.pair.file("join.json")));
  // The relay held back what the watcher did not take, and the host dropped it as a watcher
  // of its own door that stopped reading.
  EXPECT_NE(readFile(game.pair.file("host.log")).find("it fell behind the game"), std::string::npos)
      << game.logs();
}

}  // namespace
}  // namespace zf
