// Two real zimbro processes playing one game over loopback, each with its own key script as
// its player's keys, through the delaying proxy: the same game on both, equal to one plain run
// of the keys they polled; the handshake's refusal; a peer lost; the stop key of either side.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "host/options.h"
#include "host/sources/net/connection.h"
#include "support/command_line.h"
#include "support/net_endings.h"
#include "support/net_pair.h"

namespace zf {
namespace {

using test::bothEnded;
using test::bothEndedWith;
using test::Pair;
using test::plainRunAlike;
using test::readFile;
using test::readKeys;
using test::sameGame;
using test::says;
using test::storm;
using test::TempFolder;
using test::weekOf;

// One run through the proxy. `polls` sets both sides' --polls, the length of both key scripts and
// the length of the plain run, so the three can't drift apart.
struct ProxyCase {
  const char* name;
  test::ProxyOptions proxy;
  std::uint64_t polls;
};

// GoogleTest finds this by the argument's type, so it has to stay in the type's namespace. Without
// it a failure would print the struct as raw bytes.
void PrintTo(const ProxyCase& c, std::ostream* os) { *os << c.name; }

// An empty fixture: it only ties the cases to the test body, and each case makes its own Pair.
class NetPlayThroughProxy : public ::testing::TestWithParam<ProxyCase> {};

TEST_P(NetPlayThroughProxy, BothGamesEndAlikeAndEqualAPlainRunOfTheirKeys) {
  const ProxyCase& c = GetParam();
  Pair pair;
  const std::string polls = std::to_string(c.polls);
  // A script line is a poll number and a key. Only the host's script has the two opening keys. The
  // sides draw from separate key sets, "wadxs" and "84625", so a key in the record tells which
  // side typed it.
  pair.start("1 p\n2 1\n" + storm(1, "wadxs", 10, c.polls, true),
             storm(2, "84625", 10, c.polls, false), {"--polls", polls}, {"--polls", polls},
             c.proxy);
  pair.finish();
  // ASSERT, because the states and records compared below mean nothing unless both processes ended
  // well.
  ASSERT_TRUE(bothEnded(pair));
  // Guards against an empty success: two games that never got going would be alike too. weekOf
  // counts from 0, so above 0 means at least one week is over.
  EXPECT_GT(weekOf(readFile(pair.file("host.json"))), 0)
      << "the game should have played whole weeks";
  EXPECT_TRUE(sameGame(pair));
  EXPECT_EQ(readKeys(pair.file("host-record.txt")), readKeys(pair.file("join-record.txt")));
  // The two sides could agree and both be wrong; the plain run without a network is the
  // independent measure.
  EXPECT_TRUE(plainRunAlike(pair, c.polls));
  // Both players' keys reached the game.
  const std::string record = readKeys(pair.file("host-record.txt"));
  // The space and the newline make this match a whole key, not part of a poll number. `s` is only
  // in the host's set and `5` only in the joiner's, and both are looked for in the host's record,
  // which holds the merged keys.
  EXPECT_TRUE(says(record, " s\n"));
  EXPECT_TRUE(says(record, " 5\n"));
}

// The cases with more delay get fewer polls, from 6000 down to 1200, and even 1200 must carry the
// game past its first week. The lambda makes `name` part of the test's name, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Delays, NetPlayThroughProxy,
                         ::testing::Values(ProxyCase{"direct", {0, 0, 0, 1}, 6000},
                                           ProxyCase{"split", {0, 0, 3, 2}, 4000},
                                           ProxyCase{"jitter", {10, 20, 5, 3}, 1500},
                                           ProxyCase{"slow", {60, 40, 7, 4}, 1200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NetPlay, TwentyWeeksInLockstep) {
  Pair pair;
  // Twenty weeks in 26000 polls leaves 1300 polls a week on average, so a change that makes weeks
  // longer needs more polls here.
  constexpr std::uint64_t kPolls = 26000;
  const std::string polls = std::to_string(kPolls);
  pair.start("1 p\n2 1\n" + storm(7, "wadxs", 10, kPolls, true),
             storm(8, "84625", 10, kPolls, false), {"--polls", polls}, {"--polls", polls},
             test::ProxyOptions{0, 0, 0, 9});
  pair.finish();
  ASSERT_TRUE(bothEnded(pair));
  EXPECT_GE(weekOf(readFile(pair.file("host.json"))), 20);
  EXPECT_TRUE(sameGame(pair));
  EXPECT_TRUE(plainRunAlike(pair, kPolls));
}

// copy_file throws if the build folder has no `pics`, so that file must be built before this test
// runs. The copy is made before the start so that the joiner finds it when it comes up.
TEST(NetPlay, ADifferentPictureFileIsRefusedAtTheHandshake) {
  Pair pair;
  // The joiner's folder holds a picture file, the host shows the built-in pictures.
  std::filesystem::copy_file(std::filesystem::path(ZIMBRO_BUILD_DIR) / "pics",
                             pair.joinDir / "pics");
  pair.start("1 p\n2 1\n", "", {"--polls", "2000"}, {"--polls", "2000"}, std::nullopt);
  // Only the joiner is waited for. The host is still waiting for another player and would not end
  // by itself, which is why it is killed further down.
  EXPECT_EQ(pair.join->wait(), 1);
  EXPECT_TRUE(says(readFile(pair.file("join.log")), "picture files differ")) << pair.logs();
  // The host turns the joiner away and waits on for another.
  for (int i = 0;
       i < 200 && readFile(pair.file("host.log")).find("still waiting") == std::string::npos; ++i) {
    // At most 200 rounds of 10 ms, two seconds, for the host's line to reach its log.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(says(readFile(pair.file("host.log")), "picture files differ")) << pair.logs();
  pair.host->kill();
  // The refused joiner must not have started a game, so the host has no end state to write.
  EXPECT_FALSE(std::filesystem::exists(pair.file("host.json")));
}

// The two ways to lose a peer: with `kill` false the joiner reaches its own --polls and leaves,
// with `kill` true its process is cut off without a word.
struct LossCase {
  const char* name;
  bool kill;  // killed mid-week, or its run ended there
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class NetPlayPeerLost : public ::testing::TestWithParam<LossCase> {};

TEST_P(NetPlayPeerLost, TheComputerTakesTheMissingCompanyAndTheGameGoesOn) {
  Pair pair;
  // The killed joiner gets 100000 polls so that it can't finish by itself before the kill; the
  // other one stops at 3000 of the host's 9000.
  const bool kill = GetParam().kill;
  // Weeks of 15500 polls: poll 3000 is in the first week.
  pair.start("1 p\n2 1\n" + storm(3, "wadxs", 10, 9000, false), storm(4, "84625", 10, 9000, false),
             {"--polls", "9000"}, {"--polls", kill ? "100000" : "3000"}, std::nullopt);
  if (kill) {
    // Until the joiner's game has passed some polls: its record grows.
    for (int i = 0; i < 500 && readKeys(pair.file("join-record.txt")).size() < 200; ++i) {
      // The size counts characters, not keys: with lines like "500 w" and their newline, 200
      // characters are about 33 keys. The wait gives up after 500 rounds of 5 ms, 2.5 seconds.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pair.join->kill();
  }
  pair.finish();
  // Only the host's status is checked, since a killed joiner has no clean exit to show.
  ASSERT_EQ(pair.hostStatus, 0) << pair.logs();
  EXPECT_TRUE(says(readFile(pair.file("host.log")), "the computer plays company 2"));
  const std::string hostState = readFile(pair.file("host.json"));
  EXPECT_EQ(weekOf(hostState), 0);  // still the first week, played on to its --polls
  // The host's own keys went on into its game after the loss.
  const std::string record = readKeys(pair.file("host-record.txt"));
  // The search starts at size - 2 to step over the final newline. For "10 w\n20 a\n", 10
  // characters, it finds the newline at 4 and takes "20 a\n" from 5. With a single line rfind
  // gives npos, and adding 1 wraps to 0, the whole record.
  const auto lastLine = record.substr(record.rfind('\n', record.size() - 2) + 1);
  // stoul stops at the space, so "8990 w" gives 8990. A host that stopped taking keys at the loss
  // would stay near poll 3000.
  EXPECT_GT(std::stoul(lastLine), 8000u) << lastLine;
  // After a kill the poll of the loss is not known, so there is no fixed point from which to count
  // the computer's keys.
  if (!kill) {
    // The joiner's last keys went in by poll 3000 and a few: company 2's keys after that are
    // the computer's.
    std::istringstream lines(record);
    std::uint64_t poll = 0;
    std::string key;
    int computerKeys = 0;
    while (lines >> poll >> key) {
      // Adds 1 for each match: "3200 4" counts, "3050 4" is too early and "3200 w" is the host's.
      // The size check is needed because find would also accept a longer piece such as "84".
      computerKeys +=
          poll > 3100 && key.size() == 1 && std::string("84625").find(key) != std::string::npos;
    }
    EXPECT_GT(computerKeys, 0) << record;
  }
}

INSTANTIATE_TEST_SUITE_P(Losses, NetPlayPeerLost,
                         ::testing::Values(LossCase{"ended", false}, LossCase{"killed", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NetPlay, TheStopKeyOfEitherSideEndsBothGames) {
  for (const bool joinerStops : {false, true}) {
    // A new Pair for each round, so that no log or record of the first is read in the second.
    Pair pair;
    // One of the two joins over IPv6.
    pair.joinHost = joinerStops ? "[::1]" : "127.0.0.1";
    // Poll 700 lies far below the 200000 of --polls, so the stop key is what ends these runs. It
    // goes last in the script, after the keys of polls 40 and 60.
    const std::string stop = "700 _\n";
    pair.start("1 p\n2 1\n40 w\n" + (joinerStops ? "" : stop), "60 8\n" + (joinerStops ? stop : ""),
               {"--polls", "200000"}, {"--polls", "200000"}, std::nullopt);
    pair.finish();
    // EXPECT here, not ASSERT, so that a failure with one side stopping still lets the other round
    // run.
    EXPECT_TRUE(bothEnded(pair));
    EXPECT_TRUE(sameGame(pair)) << "joiner stops: " << joinerStops;
    EXPECT_EQ(readKeys(pair.file("host-record.txt")), readKeys(pair.file("join-record.txt")));
    // The stop key travels as a key of the game: it is in the host's record even when the joiner
    // typed it.
    EXPECT_TRUE(says(readFile(pair.file("host-record.txt")), " _"));
    // A stop must not be taken for a lost peer, which would hand the other company to the
    // computer.
    EXPECT_FALSE(says(readFile(pair.file("host.log")), "computer plays")) << pair.logs();
  }
}

TEST(NetPlay, AJoinerWhoseGameEndsDuringTheTitleLeavesCleanly) {
  Pair pair;
  // The title and the landing take some seconds of the game's clock before the first poll.
  pair.start("1 p\n2 1\n", "", {"--polls", "600"}, {"--until", "1"}, std::nullopt);
  pair.finish();
  ASSERT_TRUE(bothEnded(pair));
  const std::string log = readFile(pair.file("host.log"));
  // The host must log the joiner's own reason for leaving, and still play its 600 polls to a clean
  // end.
  EXPECT_TRUE(says(log, "it left: its game has ended"));
  EXPECT_FALSE(says(log, "too far ahead"));
}

TEST(NetPlay, AMessageChangedOnTheWayIsRefusedByItsSealAtOnce) {
  Pair pair;
  test::ProxyOptions meddler;
  meddler.flipHostByte = 4000;  // well into the game's keys
  pair.start("1 p\n2 1\n" + storm(5, "wadxs", 10, 3000, false), "", {"--polls", "3000"},
             {"--polls", "3000"}, meddler);
  pair.finish();
  ASSERT_TRUE(bothEnded(pair));
  const std::string log = readFile(pair.file("join.log"));
  // The joiner is the side that notices, so its log is read. It drops the host, gives company 1 to
  // the computer and plays on, which is why both sides still end with 0.
  EXPECT_TRUE(says(log, "seal is wrong"));
  EXPECT_TRUE(says(log, "the computer plays company 1"));
  // The changed message must be stopped before its keys enter the game, not found later as a
  // difference between the two games.
  EXPECT_FALSE(says(log, "differ"));
}

TEST(NetPlay, AStrayConnectionAndAnIdleOneLeaveHostingToTheJoinerWithTheCode) {
  Pair pair;
  // A host that takes no watchers: its door shuts once the game runs.
  pair.startHost("1 p\n2 1\n40 w\n", {"--polls", "8000", "--watchers", "0"});
  // A port scan's connect and close, then a connection that says nothing and stays.
  net::Connection::connectTo({"127.0.0.1", pair.hostPort}, std::chrono::seconds(2)).close();
  // Held in a variable so that the connection stays open while the real joiner comes in; the one
  // above is closed at once.
  net::Connection idle =
      net::Connection::connectTo({"127.0.0.1", pair.hostPort}, std::chrono::seconds(2));
  pair.startJoin("60 8\n", {"--polls", "8000"}, std::nullopt);
  for (int i = 0;
       i < 500 && readFile(pair.file("host.log")).find("player joined") == std::string::npos; ++i) {
    // Up to five seconds for the game to start, because the door shuts only then.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Once the game runs, the door is shut.
  EXPECT_THROW(net::Connection::connectTo({"127.0.0.1", pair.hostPort}, std::chrono::seconds(2)),
               net::ConnectionError);
  // The refused connection is tried before this, while the host's game is on: once its process has
  // ended, a connection would fail whatever the door did.
  pair.finish();
  ASSERT_TRUE(bothEnded(pair));
  EXPECT_TRUE(sameGame(pair));
  EXPECT_TRUE(says(readFile(pair.file("host.log")), "turned away")) << pair.logs();
  EXPECT_FALSE(says(readFile(pair.file("host.log")), "computer plays")) << pair.logs();
}

TEST(NetPlay, AWrongCodeIsToldToTheJoinerAndTheHostWaitsOnForTheRightOne) {
  Pair pair;
  // Differs from the right code only in its last character.
  pair.joinCode = "7KQ-M3Y";
  pair.start("1 p\n2 1\n40 w\n", "60 8\n", {"--polls", "600"}, {"--polls", "600"}, std::nullopt);
  EXPECT_EQ(pair.join->wait(), 1);
  EXPECT_TRUE(says(readFile(pair.file("join.log")), "wrong code")) << pair.logs();
  const auto port = test::hostedPort(pair.file("host.log"));
  // The port is dereferenced just below, so the test must stop here without one.
  ASSERT_TRUE(port);
  // Takes the place of the first joiner, already waited for, so that finish() deals with this one.
  // It has a log of its own, which keeps the refusal's log whole, and gives the code without its
  // dash, which must be accepted as the same code.
  pair.join = std::make_unique<test::Process>(
      test::exe(),
      std::vector<std::string>{"--headless", "--dir", pair.joinDir.string(), "--join",
                               "127.0.0.1:" + std::to_string(*port), "--code", "7KQM3X", "--keys",
                               pair.file("join-keys.txt").string(), "--polls", "600", "--state",
                               pair.file("join.json").string()},
      pair.file("join2.log"));
  pair.finish();
  ASSERT_TRUE(
      bothEndedWith(0, pair.hostStatus, pair.joinStatus,
                    pair.logs() + "\nthe second joiner: " + readFile(pair.file("join2.log"))));
  EXPECT_TRUE(says(readFile(pair.file("host.log")), "wrong code")) << pair.logs();
  EXPECT_TRUE(sameGame(pair));
}

TEST(NetPlay, TheCommandLineReadsPortsCodesAndAddressesAsWritten) {
  // What each line should give; an empty optional means the option must stay unset. The last two
  // have defaults so that most rows can leave them out.
  struct Case {
    std::vector<std::string> args;
    std::optional<std::uint16_t> hostPort;
    std::optional<std::string> code, listen;
    std::optional<std::string> via = {};
    std::optional<std::uint16_t> relayPort = {};
  };
  // "027196" must read as decimal, not octal. 0 and 65535 are the ends of the port range, and
  // --host and --relay without a number give 27090 and 27091. A code stays as typed here, with its
  // case and dash.
  for (const Case& c :
       {Case{{"--host"}, 27090, {}, {}}, Case{{"--host", "027196"}, 27196, {}, {}},
        Case{{"--host", "0"}, 0, {}, {}}, Case{{"--host", "65535"}, 65535, {}, {}},
        Case{{"--host", "4000", "--code", "7kq-m3x"}, 4000, "7kq-m3x", {}},
        Case{{"--host", "--listen", "::1"}, 27090, {}, "::1"},
        Case{{"--join", "[::1]:4000", "--code", "7KQM3X"}, {}, "7KQM3X", {}},
        Case{{"--host", "--via", "relay.example:4000"}, 27090, {}, {}, "relay.example:4000"},
        Case{{"--relay"}, {}, {}, {}, {}, 27091},
        Case{{"--relay", "0", "--listen", "127.0.0.1"}, {}, {}, "127.0.0.1", {}, 0}}) {
    const ParsedOptions parsed = test::parseWords(c.args);
    ASSERT_FALSE(parsed.exitNow) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    // Compares optionals, so port 0 and no port at all are different results.
    EXPECT_EQ(parsed.options.hostPort, c.hostPort) << c.args.size();
    EXPECT_EQ(parsed.options.code, c.code);
    EXPECT_EQ(parsed.options.listen, c.listen);
    EXPECT_EQ(parsed.options.via, c.via);
    EXPECT_EQ(parsed.options.relayPort, c.relayPort);
  }
}

TEST(NetPlay, BadNetworkOptionsAreRefusedAndAnUnansweredJoinEndsAtOnce) {
  TempFolder dir;
  // Added to the end of every command. The shell empties err.txt at each run, so at the end it
  // holds only the last command's errors.
  const std::string quiet = " --headless --dir " + dir.path().string() + " >/dev/null 2>" +
                            (dir.path() / "err.txt").string();
  auto run = [](const std::string& command) {
    const int status = std::system(command.c_str());
    // system() gives a wait status, not an exit code. A run ended by a signal becomes -1, so a
    // crash can't pass for a refusal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // Each line breaks one rule. 0x6a0c would be 27148, a valid port, if hex were read; 65536 is one
  // past the greatest port. The quotes in ' 80' are for the shell, so that the space reaches the
  // program.
  for (const char* bad : {"--host abc",
                          "--host 70000",
                          "--host 1 --join ::1",
                          "--join",
                          "--join [::1",
                          "--join host:0",
                          "--join :4000",
                          "--host --computer 2",
                          "--join ::1 --tutorial",
                          "--join 127.0.0.1",
                          "--join 127.0.0.1 --code 7KQ-M3",
                          "--join 127.0.0.1 --code 7KU-M3X",
                          "--code 7KQ-M3X",
                          "--listen 127.0.0.1",
                          "--join 127.0.0.1 --code 7KQ-M3X --listen ::1",
                          "--host 0x6a0c",
                          "--host 1e3",
                          "--host 65536",
                          "--host -1",
                          "--host ' 80'",
                          "--join ::1:27199 --code 7KQ-M3X",
                          "--relay abc",
                          "--relay 1 --host",
                          "--via 127.0.0.1",
                          "--relay --join 127.0.0.1 --code 7KQ-M3X",
                          "--host --via [::1",
                          "--relay --computer 1",
                          "--host --via 127.0.0.1 --listen ::1"}) {
    // 2 is the exit code for a command line that is refused; a join that was understood but failed
    // gives 1, as below.
    EXPECT_EQ(run(test::exe() + " " + bad + quiet), 2) << bad;
  }
  // Nobody listens on port 1 of loopback: refused at once, with the reason.
  EXPECT_EQ(run(test::exe() + " --join 127.0.0.1:1 --code 7KQ-M3X" + quiet), 1);
  EXPECT_TRUE(says(readFile(dir.path() / "err.txt"), "cannot join 127.0.0.1 port 1"));
}

}  // namespace
}  // namespace zf
