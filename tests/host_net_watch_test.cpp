// Watchers of a network game: real hosting and joining zimbro processes with key scripts, and
// headless watchers (`--headless --watch HOST:PORT --code`) or made-up ones: a watcher's game
// is the players' at every week end and at its last poll, a late one catches up from the
// start, a wrong code and a watcher's own messages are refused, the host takes no more
// watchers than it was told, and a watcher that stops reading never holds up the game.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include <sys/wait.h>

#include "host/options.h"
#include "host/sources/net/connection.h"
#include "host/sources/net/handshake.h"
#include "host/sources/net/link.h"
#include "host/sources/net/net_watch.h"
#include "support/command_line.h"
#include "support/net_pair.h"

namespace zf {
namespace {

using net::Connection;
using std::chrono::milliseconds;
using test::Pair;
using test::readFile;
using test::storm;
using test::weekOf;

// A headless watcher of the pair's game, to poll `polls` as both players do.
std::unique_ptr<test::Process> startWatcher(const Pair& pair, const std::string& name,
                                            std::uint64_t polls, const std::string& code) {
  const auto dir = pair.file(name);
  std::filesystem::create_directories(dir);
  return std::make_unique<test::Process>(
      test::exe(),
      std::vector<std::string>{"--headless", "--dir", dir.string(), "--watch",
                               "127.0.0.1:" + std::to_string(pair.hostPort), "--code", code,
                               "--polls", std::to_string(polls), "--state",
                               pair.file(name + ".json").string()},
      pair.file(name + ".log"));
}

// How many week ends the watcher's log says it found equal to the host's.
int weeksWatched(const std::string& log) {
  const auto at = log.find(" week ends watched, each equal");
  if (at == std::string::npos) {
    return -1;
  }
  const auto start = log.rfind(' ', at - 1);
  return std::atoi(log.c_str() + start + 1);
}

std::string hostKeys(unsigned seed, std::uint64_t polls) {
  return "1 p\n2 1\n" + storm(seed, "wadxs", 10, polls, true);
}

TEST(NetWatch, AWatcherPlaysBothPlayersGameWeekEndByWeekEnd) {
  Pair pair;
  constexpr std::uint64_t kPolls = 6000;
  const std::string polls = std::to_string(kPolls);
  pair.startHost(hostKeys(1, kPolls), {"--polls", polls});
  // Here before the joiner: it sees the game from its first poll.
  auto watcher = startWatcher(pair, "watcher", kPolls, pair.code);
  pair.startJoin(storm(2, "84625", 10, kPolls, false), {"--polls", polls}, std::nullopt);
  pair.finish();
  ASSERT_EQ(pair.hostStatus, 0) << pair.logs();
  ASSERT_EQ(pair.joinStatus, 0) << pair.logs();
  ASSERT_EQ(watcher->wait(), 0) << readFile(pair.file("watcher.log"));
  const std::string hostState = readFile(pair.file("host.json"));
  EXPECT_GE(weekOf(hostState), 4);
  EXPECT_EQ(hostState, readFile(pair.file("join.json")));
  EXPECT_EQ(hostState, readFile(pair.file("watcher.json")));
  // Every change of week (the first week's start among them) was compared with the host's.
  EXPECT_EQ(weeksWatched(readFile(pair.file("watcher.log"))), weekOf(hostState))
      << readFile(pair.file("watcher.log"));
}

TEST(NetWatch, ALateWatcherCatchesUpFromTheStart) {
  Pair pair;
  // Through a slow proxy the headless game goes at about the pace of a window's.
  constexpr std::uint64_t kPolls = 3000;
  const std::string polls = std::to_string(kPolls);
  pair.start(hostKeys(3, kPolls), storm(4, "84625", 10, kPolls, false), {"--polls", polls},
             {"--polls", polls}, test::ProxyOptions{60, 0, 0, 5});
  std::this_thread::sleep_for(std::chrono::seconds(4));
  auto watcher = startWatcher(pair, "late", kPolls, pair.code);
  pair.finish();
  ASSERT_EQ(pair.hostStatus, 0) << pair.logs();
  ASSERT_EQ(watcher->wait(), 0) << readFile(pair.file("late.log"));
  const std::string hostLog = readFile(pair.file("host.log"));
  // It came when the game was well under way.
  const auto from = hostLog.find("is watching from poll ");
  ASSERT_NE(from, std::string::npos) << hostLog;
  EXPECT_GT(std::atoi(hostLog.c_str() + from + 22), 300) << hostLog;
  const std::string hostState = readFile(pair.file("host.json"));
  EXPECT_EQ(hostState, readFile(pair.file("join.json")));
  EXPECT_EQ(hostState, readFile(pair.file("late.json")));
  EXPECT_GT(weeksWatched(readFile(pair.file("late.log"))), 0);
}

TEST(NetWatch, AWrongCodeIsRefusedAndTheGameGoesOn) {
  Pair pair;
  constexpr std::uint64_t kPolls = 2000;
  const std::string polls = std::to_string(kPolls);
  pair.startHost(hostKeys(5, kPolls), {"--polls", polls});
  auto watcher = startWatcher(pair, "stranger", kPolls, "ABC-DEF");
  EXPECT_EQ(watcher->wait(), 1);
  EXPECT_NE(readFile(pair.file("stranger.log")).find("wrong code"), std::string::npos)
      << readFile(pair.file("stranger.log"));
  pair.startJoin(storm(6, "84625", 10, kPolls, false), {"--polls", polls}, std::nullopt);
  pair.finish();
  ASSERT_EQ(pair.hostStatus, 0) << pair.logs();
  ASSERT_EQ(pair.joinStatus, 0) << pair.logs();
  EXPECT_EQ(readFile(pair.file("host.json")), readFile(pair.file("join.json")));
}

// A made-up watcher: it shakes hands as the game's does, then does what a test says.
struct FakeWatcher {
  explicit FakeWatcher(std::uint16_t port, const std::string& code = "7KQM3X")
      : link(Connection::connectTo({"127.0.0.1", port}, milliseconds(5000))) {
    test::TempFolder folder;
    net::enterRoom(link, 'W', code, milliseconds(5000));
    net::watchHandshake(link, net::localIdentity(folder.path()), code);
  }
  // The host's messages until it ends the connection (or `wait` passes): the last one.
  std::optional<net::Message> lastWord(milliseconds wait = milliseconds(10000)) {
    std::optional<net::Message> last;
    const auto until = std::chrono::steady_clock::now() + wait;
    try {
      while (std::chrono::steady_clock::now() < until) {
        if (auto m = link.receive(milliseconds(50))) {
          last = m;
        }
      }
    } catch (const net::LinkLost&) {
      // Ended: `last` is its last word.
    }
    return last;
  }
  net::Link link;
};

// A game that lasts some seconds: the joiner through a slow proxy.
void startSlowGame(Pair& pair, std::uint64_t polls, const std::vector<std::string>& hostExtra) {
  std::vector<std::string> extra = {"--polls", std::to_string(polls)};
  extra.insert(extra.end(), hostExtra.begin(), hostExtra.end());
  pair.start(hostKeys(7, polls), storm(8, "84625", 10, polls, false), extra,
             {"--polls", std::to_string(polls)}, test::ProxyOptions{40, 0, 0, 6});
}

struct LimitCase {
  const char* name;
  int watchers;
  int admitted;  // of three that come
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class NetWatchLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(NetWatchLimit, TheHostTakesNoMoreWatchersThanItWasTold) {
  const LimitCase& c = GetParam();
  Pair pair;
  startSlowGame(pair, 1500, {"--watchers", std::to_string(c.watchers)});
  std::vector<std::unique_ptr<FakeWatcher>> admitted;
  int refused = 0;
  for (int i = 0; i < 3; ++i) {
    try {
      auto w = std::make_unique<FakeWatcher>(pair.hostPort);
      // An admitted watcher is sent the game's keys; a refused one the reason.
      const auto first = w->link.receive(milliseconds(3000));
      ASSERT_TRUE(first);
      if (const auto* refuse = std::get_if<net::Refuse>(&*first)) {
        EXPECT_EQ(refuse->reason, c.watchers == 0 ? "this game takes no watchers"
                                                  : "the game has as many watchers as it takes");
        ++refused;
      } else {
        EXPECT_TRUE(std::holds_alternative<net::Keys>(*first)) << net::messageName(*first);
        admitted.push_back(std::move(w));
      }
    } catch (const net::ConnectionError& e) {
      // A host that takes no watchers closes its door once its joiner has come.
      EXPECT_EQ(c.watchers, 0) << e.what();
      ++refused;
    }
  }
  EXPECT_EQ(static_cast<int>(admitted.size()), c.admitted);
  EXPECT_EQ(refused, 3 - c.admitted);
  pair.finish();
  EXPECT_EQ(pair.hostStatus, 0) << pair.logs();
  EXPECT_EQ(readFile(pair.file("host.json")), readFile(pair.file("join.json")));
}

INSTANTIATE_TEST_SUITE_P(Limits, NetWatchLimit,
                         ::testing::Values(LimitCase{"none", 0, 0}, LimitCase{"one", 1, 1},
                                           LimitCase{"two", 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WatcherSendsCase {
  const char* name;
  net::Message message;
};

void PrintTo(const WatcherSendsCase& c, std::ostream* os) { *os << c.name; }

class NetWatcherSends : public ::testing::TestWithParam<WatcherSendsCase> {};

TEST_P(NetWatcherSends, AWatcherThatSendsAnythingIsDroppedAndTheGameGoesOn) {
  Pair pair;
  startSlowGame(pair, 1200, {});
  FakeWatcher w(pair.hostPort);
  ASSERT_TRUE(w.link.receive(milliseconds(3000)));
  w.link.send(GetParam().message);
  const auto last = w.lastWord();
  ASSERT_TRUE(last);
  ASSERT_TRUE(std::holds_alternative<net::Bye>(*last)) << net::messageName(*last);
  EXPECT_EQ(std::get<net::Bye>(*last).reason, "a watcher sends nothing");
  pair.finish();
  EXPECT_EQ(pair.hostStatus, 0) << pair.logs();
  EXPECT_EQ(pair.joinStatus, 0) << pair.logs();
  EXPECT_EQ(readFile(pair.file("host.json")), readFile(pair.file("join.json")));
  EXPECT_NE(readFile(pair.file("host.log")).find("a watcher sends nothing"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, NetWatcherSends,
    ::testing::Values(WatcherSendsCase{"keys",
                                       net::Keys{5000, {{4000, Keystroke::character('w')}}}},
                      WatcherSendsCase{"weekHash", net::WeekHash{3, 900, 1}},
                      WatcherSendsCase{"ping", net::Ping{1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NetWatch, OnceTheGameRunsTheDoorTakesWatchersOnly) {
  Pair pair;
  startSlowGame(pair, 1200, {});
  for (int i = 0;
       i < 500 && readFile(pair.file("host.log")).find("player joined") == std::string::npos; ++i) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  test::TempFolder folder;
  net::Link late(Connection::connectTo({"127.0.0.1", pair.hostPort}, milliseconds(5000)));
  net::enterRoom(late, 'J', "7KQM3X", milliseconds(5000));
  EXPECT_THROW(net::joinHandshake(late, net::localIdentity(folder.path()), "7KQM3X"),
               net::HandshakeRefused);
  pair.finish();
  EXPECT_EQ(pair.hostStatus, 0) << pair.logs();
  EXPECT_EQ(readFile(pair.file("host.json")), readFile(pair.file("join.json")));
  EXPECT_NE(readFile(pair.file("host.log")).find("the game has begun; it takes watchers only"),
            std::string::npos)
      << pair.logs();
}

TEST(NetWatch, BytesThatAreNoMessageEndTheWatcherAlone) {
  Pair pair;
  startSlowGame(pair, 1200, {});
  Connection raw = Connection::connectTo({"127.0.0.1", pair.hostPort}, milliseconds(5000));
  raw.send(net::encode(net::Room{'W', net::roomOf("7KQM3X")}));
  // No hello: bytes of a kind no message has.
  raw.send(std::string("\x7f\0\0\0\x01x", 6));
  pair.finish();
  EXPECT_EQ(pair.hostStatus, 0) << pair.logs();
  EXPECT_EQ(pair.joinStatus, 0) << pair.logs();
  EXPECT_EQ(readFile(pair.file("host.json")), readFile(pair.file("join.json")));
  EXPECT_NE(readFile(pair.file("host.log")).find("turned away a machine"), std::string::npos)
      << readFile(pair.file("host.log"));
}

TEST(NetWatch, AWatcherThatStopsReadingNeverHoldsUpTheGame) {
  Pair pair;
  constexpr std::uint64_t kPolls = 26000;  // twenty weeks, sent to a watcher who reads none
  const std::string polls = std::to_string(kPolls);
  pair.startHost(hostKeys(9, kPolls), {"--polls", polls});
  FakeWatcher sleeper(pair.hostPort);
  pair.startJoin(storm(10, "84625", 10, kPolls, false), {"--polls", polls}, std::nullopt);
  pair.finish();
  ASSERT_EQ(pair.hostStatus, 0) << pair.logs();
  ASSERT_EQ(pair.joinStatus, 0) << pair.logs();
  const std::string hostState = readFile(pair.file("host.json"));
  EXPECT_GE(weekOf(hostState), 20);
  EXPECT_EQ(hostState, readFile(pair.file("join.json")));
}

// A made-up host: it lets one watcher in as the game's host does, then sends what a test
// says, sealed. One that closes at once is closed before the watcher looks (as a page's
// watcher finds a headless host's whole game and its end, having been busy meanwhile).
struct BadHostCase {
  const char* name;
  std::vector<net::Message> messages;
  const char* watcherSays;
  bool closesAtOnce = false;
};

void PrintTo(const BadHostCase& c, std::ostream* os) { *os << c.name; }

class NetWatchBadHost : public ::testing::TestWithParam<BadHostCase> {};

TEST_P(NetWatchBadHost, TheWatcherEndsWithWhatWasWrong) {
  const BadHostCase& c = GetParam();
  test::TempFolder folder;
  std::promise<std::uint16_t> bound;
  std::thread host([&] {
    net::Link link(Connection::acceptOne(
        0, std::chrono::seconds(5),
        [](std::uint16_t p, void* to) {
          static_cast<std::promise<std::uint16_t>*>(to)->set_value(p);
        },
        &bound));
    ASSERT_EQ(net::admitToRoom(link, "7KQM3X"), 'W');
    net::welcomeWatcher(link, net::localIdentity(folder.path()), "7KQM3X");
    for (const net::Message& m : c.messages) {
      link.send(m);
    }
    link.flush(milliseconds(1000));
    if (!c.closesAtOnce) {
      std::this_thread::sleep_for(milliseconds(500));
    }
  });
  std::vector<std::string> notices;
  net::NetWatchOptions n;
  n.address = "127.0.0.1:" + std::to_string(bound.get_future().get());
  n.code = "7KQ-M3X";
  n.gameFolder = folder.path();
  n.notice = [&notices](const std::string& text) { notices.push_back(text); };
  auto source = net::startWatching(std::move(n));
  if (c.closesAtOnce) {
    host.join();
    std::this_thread::sleep_for(milliseconds(200));
    source->takeWhatCame(milliseconds(0));  // as the live follow asks after a poll
  }
  std::vector<Keystroke> out;
  EXPECT_THROW(
      {
        for (std::uint64_t poll = 1; poll <= 100; ++poll) {
          source->keysBefore(poll, out);
        }
      },
      HostEndsRun);
  if (host.joinable()) {
    host.join();
  }
  ASSERT_FALSE(notices.empty());
  EXPECT_NE(notices.back().find(c.watcherSays), std::string::npos) << notices.back();
}

const Keystroke kW = Keystroke::character('w');

INSTANTIATE_TEST_SUITE_P(
    Bad, NetWatchBadHost,
    ::testing::Values(
        BadHostCase{"keyForAPollSettled",
                    {net::Keys{10, {{5, kW}}}, net::Keys{20, {{8, kW}}}},
                    "a key for poll 8 out of its place"},
        BadHostCase{
            "keysOutOfOrder", {net::Keys{20, {{9, kW}, {7, kW}}}}, "keys out of poll order"},
        BadHostCase{"keyBeyondItsWord", {net::Keys{20, {{30, kW}}}}, "poll 30 out of its place"},
        BadHostCase{"wordTakenBack", {net::Keys{20, {}}, net::Keys{10, {}}}, "took back its word"},
        BadHostCase{"aPlayersMessage", {net::Keys{20, {}}, net::Welcome{5}}, "welcome message"},
        BadHostCase{"itsGoodbye",
                    {net::Keys{20, {}}, net::Bye{"its game has ended"}},
                    "watched to poll 20: the game ended (its game has ended)"},
        BadHostCase{"itsGoodbyeAndItsCloseTakenTogether",
                    {net::Keys{20, {}}, net::Bye{"its game has ended"}},
                    "watched to poll 20: the game ended (its game has ended)",
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NetWatch, TheCommandLineTellsAWatchedGameFromARecord) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> watchGame;
    int watchers;
  };
  for (const Case& c :
       {Case{{"--watch", "127.0.0.1:4000", "--code", "7KQM3X"}, "127.0.0.1:4000", 4},
        Case{{"--headless", "--watch", "[::1]:4000", "--code", "7kq-m3x"}, "[::1]:4000", 4},
        Case{{"--host", "--watchers", "0"}, {}, 0}, Case{{"--host", "--watchers", "64"}, {}, 64}}) {
    const ParsedOptions parsed = test::parseWords(c.args);
    ASSERT_FALSE(parsed.exitNow) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(parsed.options.watchGame, c.watchGame) << c.args[1];
    EXPECT_FALSE(parsed.options.watch);
    EXPECT_EQ(parsed.options.watchers, c.watchers);
  }
  test::TempFolder dir;
  const std::string quiet =
      " --dir " + dir.path().string() + " >/dev/null 2>" + (dir.path() / "err.txt").string();
  auto run = [](const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  for (const char* bad :
       {"--watchers 2", "--host --watchers 65", "--host --watchers -1",
        "--host --via 127.0.0.1 --watchers 2", "--watch 127.0.0.1:0 --code 7KQM3X",
        "--headless --watch no-such-record", "--watch 127.0.0.1 --code 7KQM3X --host",
        "--watch 127.0.0.1 --code 7KQM3X --computer 1", "--watch 127.0.0.1 --code 7KQ-M3"}) {
    EXPECT_EQ(run(test::exe() + " " + bad + quiet), 2) << bad;
  }
  // Nobody listens on port 1 of loopback: refused at once, with the reason.
  EXPECT_EQ(run(test::exe() + " --headless --watch 127.0.0.1:1 --code 7KQ-M3X" + quiet), 1);
  EXPECT_NE(readFile(dir.path() / "err.txt").find("no game to watch"), std::string::npos)
      << readFile(dir.path() / "err.txt");
}

}  // namespace
}  // namespace zf
