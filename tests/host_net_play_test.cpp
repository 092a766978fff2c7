// Two real zimbro processes playing one game over loopback, each with its own key script as
// its player's keys, through the delaying proxy: the same game on both, equal to one plain run
// of the keys they polled; the handshake's refusal; a peer lost; the stop key of either side.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <thread>
#include <sstream>

#include "support/delay_proxy.h"
#include "support/net_rig.h"
#include "support/test_host.h"

namespace zf {
namespace {

using test::Process;
using test::readFile;
using test::TempFolder;
using test::writeFile;

std::string exe() { return ZIMBRO_EXE; }

// Random keys of one player from poll `from` on, with the save key now and then, which ends
// the week at once: a week then lasts a few hundred polls.
std::string storm(unsigned seed, const std::string& keys, std::uint64_t from, std::uint64_t to,
                  bool saves) {
  std::mt19937 random(seed);
  std::ostringstream out;
  for (std::uint64_t poll = from; poll < to;) {
    poll += 1 + random() % 12;
    const bool save = saves && random() % 10 == 0;
    out << poll << ' ' << (save ? '(' : keys[random() % keys.size()]) << '\n';
  }
  return out.str();
}

struct Pair {
  TempFolder dir;
  std::filesystem::path hostDir, joinDir;
  std::unique_ptr<Process> host, join;
  std::unique_ptr<test::DelayProxy> proxy;
  int hostStatus = 0, joinStatus = 0;

  Pair() : hostDir(dir.path() / "host"), joinDir(dir.path() / "join") {
    std::filesystem::create_directories(hostDir);
    std::filesystem::create_directories(joinDir);
  }
  std::filesystem::path file(const std::string& name) const { return dir.path() / name; }

  // Starts both with their scripts and extra options; the joiner goes through the proxy.
  void start(const std::string& hostKeys, const std::string& joinKeys,
             const std::vector<std::string>& hostExtra, const std::vector<std::string>& joinExtra,
             std::optional<test::ProxyOptions> through) {
    writeFile(file("host-keys.txt"), hostKeys);
    writeFile(file("join-keys.txt"), joinKeys);
    std::vector<std::string> h = {"--headless", "--dir", hostDir.string(), "--host", "0",
                                  "--keys", file("host-keys.txt").string(),
                                  "--state", file("host.json").string(),
                                  "--record", file("host-record.txt").string()};
    h.insert(h.end(), hostExtra.begin(), hostExtra.end());
    host = std::make_unique<Process>(exe(), h, file("host.log"));
    const auto port = test::hostedPort(file("host.log"));
    ASSERT_TRUE(port) << readFile(file("host.log"));
    std::uint16_t joinPort = *port;
    if (through) {
      proxy = std::make_unique<test::DelayProxy>(*port, *through);
      joinPort = proxy->port();
    }
    std::vector<std::string> j = {"--headless", "--dir", joinDir.string(),
                                  "--join", "127.0.0.1:" + std::to_string(joinPort),
                                  "--keys", file("join-keys.txt").string(),
                                  "--state", file("join.json").string(),
                                  "--record", file("join-record.txt").string()};
    j.insert(j.end(), joinExtra.begin(), joinExtra.end());
    join = std::make_unique<Process>(exe(), j, file("join.log"));
  }
  void finish() {
    hostStatus = host->wait();
    joinStatus = join->wait();
  }
  std::string logs() const {
    return "host: " + readFile(file("host.log")) + "\njoiner: " + readFile(file("join.log"));
  }
  // The state of one plain headless run of the keys the host's game polled.
  std::string plainReplay(std::uint64_t polls) const {
    const auto out = file("plain.json");
    const std::string cmd = exe() + " --headless --dir " + hostDir.string() + "-plain --keys " +
                            file("host-record.txt").string() + " --polls " +
                            std::to_string(polls) + " --state " + out.string();
    std::filesystem::create_directories(hostDir.string() + "-plain");
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return readFile(out);
  }
};

int weekOf(const std::string& json) {
  const auto at = json.find("\"weekNumber\"");
  return at == std::string::npos ? -1 : std::atoi(json.c_str() + json.find(':', at) + 1);
}

struct ProxyCase {
  const char* name;
  test::ProxyOptions proxy;
  std::uint64_t polls;
};

void PrintTo(const ProxyCase& c, std::ostream* os) { *os << c.name; }

class NetPlayThroughProxy : public ::testing::TestWithParam<ProxyCase> {};

TEST_P(NetPlayThroughProxy, BothGamesEndAlikeAndEqualAPlainRunOfTheirKeys) {
  const ProxyCase& c = GetParam();
  Pair pair;
  const std::string polls = std::to_string(c.polls);
  pair.start("1 p\n2 1\n" + storm(1, "wadxs", 10, c.polls, true), storm(2, "84625", 10, c.polls, false),
             {"--polls", polls}, {"--polls", polls}, c.proxy);
  pair.finish();
  ASSERT_EQ(pair.hostStatus, 0) << pair.logs();
  ASSERT_EQ(pair.joinStatus, 0) << pair.logs();
  const std::string hostState = readFile(pair.file("host.json"));
  EXPECT_GT(weekOf(hostState), 0) << "the game should have played whole weeks";
  EXPECT_EQ(hostState, readFile(pair.file("join.json")));
  EXPECT_EQ(readFile(pair.file("host-record.txt")), readFile(pair.file("join-record.txt")));
  EXPECT_EQ(pair.plainReplay(c.polls), hostState);
  // Both players' keys reached the game.
  const std::string record = readFile(pair.file("host-record.txt"));
  EXPECT_NE(record.find(" s\n"), std::string::npos);
  EXPECT_NE(record.find(" 5\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Delays, NetPlayThroughProxy,
    ::testing::Values(ProxyCase{"direct", {0, 0, 0, 1}, 6000},
                      ProxyCase{"split", {0, 0, 3, 2}, 4000},
                      ProxyCase{"jitter", {10, 20, 5, 3}, 1500},
                      ProxyCase{"slow", {60, 40, 7, 4}, 1200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NetPlay, TwentyWeeksInLockstep) {
  Pair pair;
  constexpr std::uint64_t kPolls = 26000;
  const std::string polls = std::to_string(kPolls);
  pair.start("1 p\n2 1\n" + storm(7, "wadxs", 10, kPolls, true), storm(8, "84625", 10, kPolls, false),
             {"--polls", polls}, {"--polls", polls}, test::ProxyOptions{0, 0, 0, 9});
  pair.finish();
  ASSERT_EQ(pair.hostStatus, 0) << pair.logs();
  ASSERT_EQ(pair.joinStatus, 0) << pair.logs();
  const std::string hostState = readFile(pair.file("host.json"));
  EXPECT_GE(weekOf(hostState), 20);
  EXPECT_EQ(hostState, readFile(pair.file("join.json")));
  EXPECT_EQ(pair.plainReplay(kPolls), hostState);
}

TEST(NetPlay, ADifferentPictureFileIsRefusedAtTheHandshake) {
  Pair pair;
  // The joiner's folder holds a picture file, the host shows the built-in pictures.
  std::filesystem::copy_file(std::filesystem::path(ZIMBRO_BUILD_DIR) / "pics",
                             pair.joinDir / "pics");
  pair.start("1 p\n2 1\n", "", {"--polls", "2000"}, {"--polls", "2000"}, std::nullopt);
  pair.finish();
  EXPECT_NE(pair.hostStatus, 0);
  EXPECT_NE(pair.joinStatus, 0);
  EXPECT_NE(readFile(pair.file("host.log")).find("picture files differ"), std::string::npos)
      << pair.logs();
  EXPECT_NE(readFile(pair.file("join.log")).find("picture files differ"), std::string::npos)
      << pair.logs();
  EXPECT_FALSE(std::filesystem::exists(pair.file("host.json")));
}

struct LossCase {
  const char* name;
  bool kill;  // killed mid-week, or its run ended there
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class NetPlayPeerLost : public ::testing::TestWithParam<LossCase> {};

TEST_P(NetPlayPeerLost, TheComputerTakesTheMissingCompanyAndTheGameGoesOn) {
  Pair pair;
  const bool kill = GetParam().kill;
  // Weeks of 15500 polls: poll 3000 is in the first week.
  pair.start("1 p\n2 1\n" + storm(3, "wadxs", 10, 9000, false), storm(4, "84625", 10, 9000, false),
             {"--polls", "9000"}, {"--polls", kill ? "100000" : "3000"}, std::nullopt);
  if (kill) {
    // Until the joiner's game has passed some polls: its record grows.
    for (int i = 0; i < 500 && readFile(pair.file("join-record.txt")).size() < 200; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pair.join->kill();
  }
  pair.finish();
  ASSERT_EQ(pair.hostStatus, 0) << pair.logs();
  const std::string log = readFile(pair.file("host.log"));
  EXPECT_NE(log.find("the computer plays company 2"), std::string::npos) << log;
  const std::string hostState = readFile(pair.file("host.json"));
  EXPECT_EQ(weekOf(hostState), 0);  // still the first week, played on to its --polls
  // The host's own keys went on into its game after the loss.
  const std::string record = readFile(pair.file("host-record.txt"));
  const auto lastLine = record.substr(record.rfind('\n', record.size() - 2) + 1);
  EXPECT_GT(std::stoul(lastLine), 8000u) << lastLine;
}

INSTANTIATE_TEST_SUITE_P(Losses, NetPlayPeerLost,
                         ::testing::Values(LossCase{"ended", false}, LossCase{"killed", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NetPlay, TheStopKeyOfEitherSideEndsBothGames) {
  for (const bool joinerStops : {false, true}) {
    Pair pair;
    const std::string stop = "700 _\n";
    pair.start("1 p\n2 1\n40 w\n" + (joinerStops ? "" : stop), "60 8\n" + (joinerStops ? stop : ""),
               {"--polls", "200000"}, {"--polls", "200000"}, std::nullopt);
    pair.finish();
    EXPECT_EQ(pair.hostStatus, 0) << pair.logs();
    EXPECT_EQ(pair.joinStatus, 0) << pair.logs();
    const std::string hostState = readFile(pair.file("host.json"));
    EXPECT_EQ(hostState, readFile(pair.file("join.json"))) << "joiner stops: " << joinerStops;
    EXPECT_EQ(readFile(pair.file("host-record.txt")), readFile(pair.file("join-record.txt")));
    EXPECT_NE(readFile(pair.file("host-record.txt")).find(" _"), std::string::npos);
    EXPECT_EQ(readFile(pair.file("host.log")).find("computer plays"), std::string::npos)
        << pair.logs();
  }
}

}  // namespace
}  // namespace zf

namespace zf {
namespace {

// A saved game of a level-3 game at its first week end, written by a plain run.
void writeSavedGame(const std::filesystem::path& folder, char level) {
  std::filesystem::create_directories(folder);
  writeFile(folder / "keys.txt", std::string("1 p\n2 ") + level + "\n300 (\n");
  const std::string cmd = exe() + " --headless --dir " + folder.string() + " --keys " +
                          (folder / "keys.txt").string() + " --polls 2000";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ASSERT_TRUE(std::filesystem::exists(folder / "data"));
}

TEST(NetPlay, TheJoinerLoadsTheHostsSavedGameAndKeepsItsOwn) {
  Pair pair;
  writeSavedGame(pair.hostDir, '3');
  writeSavedGame(pair.joinDir, '1');
  const std::string joinersOwn = readFile(pair.joinDir / "data");
  pair.start("1 l\n" + storm(5, "wadxs", 10, 1500, false), storm(6, "84625", 10, 1500, false),
             {"--polls", "1500"}, {"--polls", "1500"}, test::ProxyOptions{2, 3, 50, 5});
  pair.finish();
  ASSERT_EQ(pair.hostStatus, 0) << pair.logs();
  ASSERT_EQ(pair.joinStatus, 0) << pair.logs();
  const std::string hostState = readFile(pair.file("host.json"));
  EXPECT_EQ(hostState, readFile(pair.file("join.json")));
  // The loaded game is the host's Tycoon game, of weeks of 12000 passes.
  EXPECT_NE(hostState.find("\"weekTicks\": 12000,"), std::string::npos) << hostState.substr(0, 400);
  EXPECT_EQ(readFile(pair.joinDir / "data"), joinersOwn);
  // One plain run of the same keys on the host's saved game gives the same game.
  std::filesystem::create_directories(pair.hostDir.string() + "-plain");
  std::filesystem::copy_file(pair.hostDir / "data", pair.hostDir.string() + "-plain/data");
  EXPECT_EQ(pair.plainReplay(1500), hostState);
}

TEST(NetPlay, ASavedGameTheLoaderRefusesEndsTheConnectionWithItsReason) {
  Pair pair;
  writeFile(pair.hostDir / "data", "40\r\n0\r\nnot a number\r\n");
  pair.start("1 l\n", "", {"--polls", "1500"}, {"--polls", "1500"}, std::nullopt);
  pair.finish();
  ASSERT_EQ(pair.hostStatus, 0) << pair.logs();
  ASSERT_EQ(pair.joinStatus, 0) << pair.logs();
  const std::string joinLog = readFile(pair.file("join.log"));
  EXPECT_NE(joinLog.find("its saved game was refused"), std::string::npos) << joinLog;
  EXPECT_NE(joinLog.find("line 3"), std::string::npos) << joinLog;
  EXPECT_NE(readFile(pair.file("host.log")).find("the computer plays company 2"),
            std::string::npos)
      << pair.logs();
}

}  // namespace
}  // namespace zf
