// The lockstep source inside one test process: two games on loopback, one of them changed
// behind the game's back, caught at the next week end with both states written.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "host/run_game.h"
#include "host/sources/net/arithmetic_fingerprint.h"
#include "host/sources/net/handshake.h"
#include "host/sources/net/net_host.h"
#include "support/delay_proxy.h"
#include "support/net_endings.h"
#include "support/test_host.h"

namespace zf::net {
namespace {

using std::chrono::milliseconds;

// Changes one figure of the game it watches at poll `at`, as a fault would, and notes the
// poll of the first week end after it.
class Tamper : public KeySource {
 public:
  explicit Tamper(std::uint64_t at) : at_(at) {}
  void watch(const Game& game) { game_ = const_cast<Game*>(&game); }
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
  // Plays until the program ends or `polls`, with `extra` watching too and `after` asked
  // after the network's keys.
  void play(std::uint64_t polls, const std::shared_ptr<Tamper>& extra,
            const std::shared_ptr<KeySource>& after = nullptr) {
    HeadlessOptions h;
    h.gameFolder = folder.path();
    h.polls = polls;
    // The fault first: it sees the week end even in the poll where the check stops the game.
    if (extra) {
      h.sources.push_back(extra);
    }
    h.sources.push_back(source);
    if (after) {
      h.sources.push_back(after);
    }
    HeadlessHost host(std::move(h));
    NetHost net(host, *source);
    result = runGame(
        net, [](const Game&) {},
        [&](const Game& g) {
          source->watch(g);
          if (extra) {
            extra->watch(g);
          }
        });
    source->finish("its game has ended");
  }
};

// Both sides played at once for `polls` polls, the joiner's with `fault` and each with its
// probe asked after the network's keys.
void playBoth(Side& host, Side& join, std::uint64_t polls, const std::shared_ptr<Tamper>& fault,
              const std::shared_ptr<KeySource>& hostProbe = nullptr,
              const std::shared_ptr<KeySource>& joinProbe = nullptr) {
  std::thread hostThread([&] { host.play(polls, nullptr, hostProbe); });
  join.play(polls, fault, joinProbe);
  hostThread.join();
}

// Two sides connected on loopback, handshake done; the joiner perhaps through a proxy.
void connect(Side& host, const std::string& hostKeys, Side& join, const std::string& joinKeys,
             std::unique_ptr<test::DelayProxy>* proxy = nullptr,
             test::ProxyOptions proxyOptions = {}) {
  // The fixed run of the arithmetic's fingerprint is over before the round trip is timed.
  arithmeticFingerprint();
  std::promise<std::uint16_t> port;
  auto accepted = std::async(std::launch::async, [&] {
    Link link(Connection::acceptOne(
        0, milliseconds(5000),
        [](std::uint16_t p, void* promise) {
          static_cast<std::promise<std::uint16_t>*>(promise)->set_value(p);
        },
        &port));
    const auto shake = hostHandshake(link, localIdentity(host.folder.path()), "TEST00");
    auto o = host.options(1, hostKeys);
    o.delay = shake.delay;
    host.source = std::make_shared<LockstepSource>(std::move(link), std::move(o));
  });
  std::uint16_t joinPort = port.get_future().get();
  if (proxy) {
    *proxy = std::make_unique<test::DelayProxy>(joinPort, proxyOptions);
    joinPort = (*proxy)->port();
  }
  Link link(Connection::connectTo({"127.0.0.1", joinPort}, milliseconds(5000)));
  const auto shake = joinHandshake(link, localIdentity(join.folder.path()), "TEST00");
  auto o = join.options(2, joinKeys);
  o.delay = shake.delay;
  join.source = std::make_shared<LockstepSource>(std::move(link), std::move(o));
  accepted.get();
}

TEST(NetLockstep, AGameChangedOnOneSideIsCaughtAtTheNextWeekEnd) {
  Side host, join;
  connect(host, "1 p\n2 1\n" + test::storm(11, "wadxs", 10, 20000, true), join,
          test::storm(12, "84625", 10, 20000, false));
  auto tamper = std::make_shared<Tamper>(900);
  playBoth(host, join, 20000, tamper);

  EXPECT_TRUE(test::bothEndedWith(1, host.result.exitStatus, join.result.exitStatus));
  ASSERT_TRUE(tamper->weekEndPoll);
  // Both sides wrote both states, named by the poll of the week end that showed it.
  const std::string stem = "desync-poll" + std::to_string(*tamper->weekEndPoll) + "-";
  for (Side* side : {&host, &join}) {
    for (const char* role : {"host", "joiner"}) {
      const auto file = side->folder.path() / (stem + role + ".json");
      EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
    ASSERT_FALSE(side->notices.empty());
    EXPECT_TRUE(test::says(side->notices.back(), "no longer the same"));
  }
  const std::string hostsOwn = test::readFile(host.folder.path() / (stem + "host.json"));
  const std::string joinersOwn = test::readFile(join.folder.path() / (stem + "joiner.json"));
  EXPECT_NE(hostsOwn, joinersOwn);
  EXPECT_EQ(test::readFile(join.folder.path() / (stem + "host.json")), hostsOwn);
  EXPECT_EQ(test::readFile(host.folder.path() / (stem + "joiner.json")), joinersOwn);
}

TEST(NetLockstep, NoDesyncWithoutAFault) {
  Side host, join;
  connect(host, "1 p\n2 1\n" + test::storm(11, "wadxs", 10, 8000, true), join,
          test::storm(12, "84625", 10, 8000, false));
  playBoth(host, join, 8000, nullptr);
  EXPECT_TRUE(test::bothEndedWith(0, host.result.exitStatus, join.result.exitStatus));
  EXPECT_TRUE(host.notices.empty()) << host.notices.front();
  EXPECT_FALSE(std::filesystem::exists(host.folder.path() / "desync"));
}

// Notes the key delay the lockstep source holds at every poll.
class DelayProbe : public KeySource {
 public:
  explicit DelayProbe(const LockstepSource& source) : source_(source) {}
  void keysBefore(std::uint64_t, std::vector<Keystroke>&) override {
    delays.push_back(source_.stats().delay);
  }
  std::vector<std::uint32_t> delays;

 private:
  const LockstepSource& source_;
};

TEST(NetLockstep, BothSidesChangeTheKeyDelayAtTheSamePoll) {
  Side host, join;
  std::unique_ptr<test::DelayProxy> proxy;
  // The round trip grows from a few milliseconds to 60 a tenth of a second in.
  test::ProxyOptions slower;
  slower.delayMs = 1;
  slower.laterAfterMs = 100;
  slower.laterDelayMs = 30;
  connect(host, "1 p\n2 1\n" + test::storm(21, "wadxs", 10, 700, false), join,
          test::storm(22, "84625", 10, 700, false), &proxy, slower);
  auto hostProbe = std::make_shared<DelayProbe>(*host.source);
  auto joinProbe = std::make_shared<DelayProbe>(*join.source);
  playBoth(host, join, 700, nullptr, hostProbe, joinProbe);
  ASSERT_TRUE(test::bothEndedWith(0, host.result.exitStatus, join.result.exitStatus));
  ASSERT_EQ(hostProbe->delays.size(), 700u);
  EXPECT_EQ(hostProbe->delays, joinProbe->delays);
  EXPECT_LT(hostProbe->delays.front(), hostProbe->delays.back());
  EXPECT_TRUE(host.notices.empty()) << host.notices.front();
}

}  // namespace
}  // namespace zf::net
