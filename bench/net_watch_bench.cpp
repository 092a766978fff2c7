// A late watcher of a network game in week 10: two players (a hosting and a joining game,
// each a real game with its lockstep source, over loopback) play to week 10 at headless
// speed and then at the game's own pace, as two windows would; then watchers come one after
// another, each wired as `zimbro --watch HOST:PORT --code CODE` wires the window's (the
// watch core, its live follow, the host's keys), less the window. Measured: from the first
// connect to the moment the watcher is live (caught up and playing a few polls behind the
// host). Goal: under 1 s. The same through a relay (`zimbro --relay`'s loop, on loopback,
// its rate raised for the headless run to week 10): the host through it (`--host --via`),
// the joiner and the watchers coming to it.
// Run: build/bench/zimbro_bench --benchmark_filter=NetWatch
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "bench_run.h"
#include "host/run_game.h"
#include "host/sources/net/net_host.h"
#include "host/sources/net/net_play.h"
#include "host/sources/net/net_watch.h"
#include "host/sources/net/relay.h"
#include "host/watch/live_follow.h"
#include "host/watch/scratch_folder.h"
#include "host/watch/watch_core.h"

namespace zf {
namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kCode = "7KQM3X";
constexpr std::int16_t kLiveWeek = 10;

// One player's game: headless until week 10, then paced against the real clock.
class PlayerHost : public HeadlessHost {
 public:
  PlayerHost(HeadlessOptions options, const std::atomic<bool>& stop)
      : HeadlessHost(std::move(options)), stop_(stop) {}
  void waitUntil(PitTicks until, bool wakeOnKey) override {
    HeadlessHost::waitUntil(until, wakeOnKey);
    if (stop_) {
      throw HostEndsRun{};
    }
    if (!paced_ && game && game->s.weekNumber >= kLiveWeek) {
      paced_ = true;
      realStart_ = Clock::now();
      gameStart_ = now();
      pacedFrom = polls();
      live = true;
    }
    if (paced_) {
      std::this_thread::sleep_until(
          realStart_ + std::chrono::microseconds((now() - gameStart_) * 1000000 / kPitHz));
    }
  }
  void afterPoll(Key key) override {
    HeadlessHost::afterPoll(key);
    polled = polls();
  }
  const Game* game = nullptr;
  std::atomic<bool> live{false};
  std::atomic<std::uint64_t> polled{0};
  std::atomic<std::uint64_t> pacedFrom{0};

 private:
  const std::atomic<bool>& stop_;
  bool paced_ = false;
  Clock::time_point realStart_;
  PitTicks gameStart_ = 0;
};

// The weeks go by with both plungers pressed every 500 polls (bench/headless.sh's game).
std::string playerKeys(int company) {
  std::string s = company == 1 ? "1 p\n2 1\n" : "";
  for (int n = 500; n <= 1000000; n += 500) {
    s += std::to_string(n) + (company == 1 ? " s\n" : " 5\n");
  }
  return s;
}

// The relay of the relayed game, on a thread of its own.
struct TestRelay {
  TestRelay() {
    options.listen = "127.0.0.1";
    options.port = 0;
    // The players go to week 10 at headless speed: in seconds, what a window's game sends in
    // an hour, far beyond the bytes a second a room may pass. The watchers' pairs are bound
    // the same way; everything else is the relay's own.
    options.bytesPerSecond = std::size_t{1} << 30;
    std::promise<std::uint16_t> bound;
    options.listening = [&bound](std::uint16_t p) { bound.set_value(p); };
    thread = std::thread([this] { net::runRelay(options, stop); });
    port = bound.get_future().get();
  }
  ~TestRelay() {
    stop = true;
    thread.join();
  }
  net::RelayOptions options;
  std::atomic<bool> stop{false};
  std::thread thread;
  std::uint16_t port = 0;
};

struct Players {
  explicit Players(bool relayed) {
    if (relayed) {
      relay = std::make_unique<TestRelay>();
    }
    std::atomic<int> port{0};
    host = std::thread([this, &port] {
      net::NetPlayOptions n;
      n.hostPort = 0;
      if (relay) {
        n.via = "127.0.0.1:" + std::to_string(relay->port);
      } else {
        n.listen = "127.0.0.1";
      }
      n.code = kCode;
      n.watchers = 8;
      n.waiting = [&port](const std::string&, const std::string& command) {
        const auto colon = command.rfind(':');
        port = std::stoi(command.substr(colon + 1));
      };
      play(n, 1, hostHost);
    });
    while (port == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    this->port = port;
    join = std::thread([this, p = this->port] {
      net::NetPlayOptions n;
      n.join = "127.0.0.1:" + std::to_string(p);
      n.code = kCode;
      play(n, 2, joinHost);
    });
    // Two seconds of polls in week 10 at the game's pace (the week's news come first).
    for (;;) {
      const PlayerHost* h = hostHost;
      if (h && h->live && h->polled > h->pacedFrom + 400) {
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~Players() {
    stop = true;
    host.join();
    join.join();
  }

  void play(net::NetPlayOptions n, int company, std::atomic<PlayerHost*>& into) {
    const watch::ScratchFolder folder{""};
    n.gameFolder = folder.path();
    n.script = KeyScript::parse(playerKeys(company));
    auto source = net::startNetworkGame(std::move(n));
    const RunSources run = wireSources(Options{}, Seating::kHeadless, source);
    HeadlessOptions h;
    h.gameFolder = folder.path();
    h.programFolder = folder.path();
    h.sources = run.inOrder();
    PlayerHost player(std::move(h), stop);
    into = &player;
    net::NetHost netHost(player, *source);
    runGame(
        netHost, [](const Game&) {},
        [&](const Game& g) {
          run.watch(g);
          player.game = &g;
        },
        run.start(false));
    source->finish("its game has ended");
    into = nullptr;
  }

  std::unique_ptr<TestRelay> relay;  // first made, last gone
  std::atomic<bool> stop{false};
  std::atomic<PlayerHost*> hostHost{nullptr}, joinHost{nullptr};
  int port = 0;  // the host's, or the relay's
  std::thread host, join;
};

// The window's view less the window: a real clock and real sleeps; the watch ends once live.
class LiveView : public watch::View {
 public:
  PitTicks realNow() override {
    const auto t = Clock::now().time_since_epoch();
    return static_cast<PitTicks>(std::chrono::duration_cast<std::chrono::microseconds>(t).count()) *
           kPitHz / 1000000;
  }
  void idle(PitTicks until) override {
    if (follow && follow->live()) {
      throw HostEndsRun{};
    }
    const PitTicks now = realNow();
    if (until > now) {
      std::this_thread::sleep_for(std::chrono::microseconds((until - now) * 1000000 / kPitHz));
    }
  }
  const watch::LiveFollow* follow = nullptr;
};

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double maximum(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void lateWatcher(benchmark::State& state, Players& players) {
  const watch::ScratchFolder scratch{""};
  std::uint64_t caughtUp = 0, behind = 0;
  std::int64_t week = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    net::NetWatchOptions n;
    n.address = "127.0.0.1:" + std::to_string(players.port);
    n.code = kCode;
    n.gameFolder = scratch.path();
    n.waiting = std::make_shared<std::function<void()>>();
    auto source = net::startWatching(std::move(n));
    LiveView view;
    watch::Core core(watch::liveRecord(source), watch::RecordIndex{}, view, scratch.path());
    const watch::LiveFollow follow(core, watch::settledOf(source));
    view.follow = &follow;
    core.run();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (!follow.live()) {
      state.SkipWithError("the watcher never caught up");
      return;
    }
    caughtUp = core.poll();
    week = core.week();
    const PlayerHost* host = players.hostHost;
    behind = host ? host->polled - std::min<std::uint64_t>(host->polled, caughtUp) : 0;
  }
  state.counters["polls"] = static_cast<double>(caughtUp);
  state.counters["week"] = static_cast<double>(week);
  state.counters["behind"] = static_cast<double>(behind);
}

void BM_NetWatchLateInWeek10(benchmark::State& state) {
  static Players players(false);
  lateWatcher(state, players);
}

void BM_NetWatchLateInWeek10ThroughTheRelay(benchmark::State& state) {
  static Players players(true);
  lateWatcher(state, players);
}

BENCHMARK(BM_NetWatchLateInWeek10)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum);
BENCHMARK(BM_NetWatchLateInWeek10ThroughTheRelay)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum);

}  // namespace
}  // namespace zf
