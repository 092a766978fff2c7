// The network game in real time: two lockstep sources on loopback through the delaying proxy,
// directly or through a relay (the real `zimbro --relay` program), each asked before every
// poll at the tick loop's pace (5 ms) while its player types a few keys a second. Figures: the
// time a side waits for the other's keys, per minute of play after the first second (the
// start waits once for the first keys to arrive), that first wait, and the key delay D the
// handshake chose and the one play ended with. And a relay holding 100 rooms at once: the
// worst stall of any side, and the relay's memory per room.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <random>
#include <thread>

#include "host/sources/net/handshake.h"
#include "host/sources/net/lockstep_source.h"
#include "support/delay_proxy.h"

namespace zf::net {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr auto kPollPeriod = std::chrono::microseconds(5000);
constexpr auto kPlay = std::chrono::seconds(6);

struct SideResult {
  LockstepStats stats;
  LockstepStats afterStart;  // after the first second: the start's one wait is behind
  std::uint32_t startDelay = 0;
};

constexpr auto kStart = std::chrono::seconds(1);

// Polls at the real pace for the length of play, typing a key now and then.
void playSide(LockstepSource& source, int company, unsigned seed, SideResult& result) {
  std::mt19937 random(seed);
  const std::string keys = company == 1 ? "wadxs" : "84625";
  std::vector<Keystroke> out;
  const auto start = Clock::now();
  auto next = start;
  bool started = false;
  for (std::uint64_t poll = 1; Clock::now() - start < kPlay; ++poll) {
    if (!started && Clock::now() - start >= kStart) {
      started = true;
      result.afterStart = source.stats();
    }
    if (random() % 60 == 0) {
      source.typed(Keystroke::character(keys[random() % keys.size()]));
    }
    out.clear();
    source.keysBefore(poll, out);
    // As the game's pace does: a little lateness is made up, a stall is not raced after.
    next += kPollPeriod;
    if (next + 4 * kPollPeriod < Clock::now()) {
      next = Clock::now();
    }
    std::this_thread::sleep_until(next);
  }
  source.finish("the benchmark has ended");
  result.stats = source.stats();
}

// The real relay program on loopback, for as long as the object lives.
class RelayProcess {
 public:
  RelayProcess() {
    const auto zimbro =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "zimbro";
    log_ = std::filesystem::temp_directory_path() /
           ("zimbro-relay-bench-" + std::to_string(::getpid()) + ".log");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = zimbro.string();
    std::vector<std::string> words = {program, "--relay", "0", "--listen", "127.0.0.1"};
    std::vector<char*> argv;
    for (std::string& w : words) {
      argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      throw std::runtime_error("cannot start " + program);
    }
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; i < 500 && port_ == 0; ++i) {
      std::this_thread::sleep_for(milliseconds(10));
      std::ifstream in(log_);
      std::string word;
      while (in >> word) {
        if (word == "port" && in >> port_) {
          break;
        }
      }
    }
    if (port_ == 0) {
      throw std::runtime_error("the relay did not start");
    }
  }
  ~RelayProcess() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    std::filesystem::remove(log_);
  }
  std::uint16_t port() const { return port_; }
  // The relay's processor time so far, in seconds.
  double cpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string field;
    double ticks = 0;
    for (int i = 1; in >> field && i <= 15; ++i) {
      if (i == 14 || i == 15) {  // utime, stime
        ticks += std::stod(field);
      }
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }
  // The relay's resident memory, in KiB.
  double residentKiB() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("VmRSS:", 0) == 0) {
        return std::stod(line.substr(6));
      }
    }
    return 0;
  }

 private:
  pid_t pid_ = -1;
  std::filesystem::path log_;
  std::uint16_t port_ = 0;
};

constexpr const char* kCode = "BENCH0";

// The host's side: accepting directly, or naming its room at the relay.
Link hostLink(const RelayProcess* relay, std::promise<std::uint16_t>& port) {
  if (relay) {
    Link link(Connection::connectTo({"127.0.0.1", relay->port()}, milliseconds(5000)));
    port.set_value(relay->port());
    enterRoom(link, 'H', kCode, milliseconds(20000));
    return link;
  }
  return Link(Connection::acceptOne(
      0, milliseconds(5000),
      [](std::uint16_t p, void* promise) {
        static_cast<std::promise<std::uint16_t>*>(promise)->set_value(p);
      },
      &port));
}

void BM_LockstepOverDelay(benchmark::State& state) {
  const int delayMs = static_cast<int>(state.range(0));
  const int jitterPercent = static_cast<int>(state.range(1));
  const bool viaRelay = state.range(2) != 0;
  for (auto _ : state) {
    std::unique_ptr<RelayProcess> relay = viaRelay ? std::make_unique<RelayProcess>() : nullptr;
    std::promise<std::uint16_t> port;
    std::unique_ptr<test::DelayProxy> proxy;
    SideResult host, join;
    auto hostSide = std::async(std::launch::async, [&] {
      Link link = hostLink(relay.get(), port);
      const auto shake = hostHandshake(link, Identity{"bench", 1, 1}, kCode);
      host.startDelay = shake.delay;
      LockstepOptions o;
      o.company = 1;
      o.delay = shake.delay;
      LockstepSource source(std::move(link), std::move(o));
      playSide(source, 1, 1, host);
    });
    test::ProxyOptions p;
    p.delayMs = delayMs;
    p.jitterMs = delayMs * jitterPercent / 100;
    p.maxPiece = 16;
    proxy = std::make_unique<test::DelayProxy>(port.get_future().get(), p);
    Link link(Connection::connectTo({"127.0.0.1", proxy->port()}, milliseconds(5000)));
    if (viaRelay) {
      enterRoom(link, 'J', kCode, milliseconds(5000));
    }
    const auto shake = joinHandshake(link, Identity{"bench", 1, 1}, kCode);
    join.startDelay = shake.delay;
    LockstepOptions o;
    o.company = 2;
    o.delay = shake.delay;
    {
      LockstepSource source(std::move(link), std::move(o));
      playSide(source, 2, 2, join);
    }
    hostSide.get();
    const double minutes = std::chrono::duration<double>(kPlay - kStart).count() / 60.0;
    state.SetIterationTime(std::chrono::duration<double>(kPlay).count());
    auto perMinute = [minutes](const SideResult& r) {
      return (r.stats.stalledSeconds - r.afterStart.stalledSeconds) * 1000 / minutes;
    };
    state.counters["start_wait_ms"] =
        std::max(host.afterStart.stalledSeconds, join.afterStart.stalledSeconds) * 1000;
    state.counters["stall_ms_per_min_host"] = perMinute(host);
    state.counters["stall_ms_per_min_joiner"] = perMinute(join);
    state.counters["D_start"] = host.startDelay;
    state.counters["D_end"] = host.stats.delay;
    state.counters["D_changes"] = host.stats.delayChanges;
    state.counters["round_trip_ms"] = host.stats.roundTripMs;
  }
}

// Added delay one way in ms, its jitter in percent of it, and 1 through the relay (the
// delay then between the joiner and the relay).
BENCHMARK(BM_LockstepOverDelay)
    ->ArgNames({"one_way_ms", "jitter_pct", "relay"})
    ->Args({0, 10, 0})
    ->Args({50, 10, 0})
    ->Args({150, 10, 0})
    ->Args({300, 10, 0})
    ->Args({0, 10, 1})
    ->Args({50, 10, 1})
    ->Args({150, 10, 1})
    ->Args({300, 10, 1})
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// Rooms of two players each, all through one relay at once, on loopback: one room, and a
// hundred, whose worst stall should be the one room's.
void BM_RelayRooms(benchmark::State& state) {
  const int kRooms = static_cast<int>(state.range(0));
  for (auto _ : state) {
    RelayProcess relay;
    const double before = relay.residentKiB();
    std::mutex noticeMutex;
    std::string firstNotice;
    const auto noticeOnce = [&](const std::string& text) {
      std::lock_guard lock(noticeMutex);
      if (firstNotice.empty()) {
        firstNotice = text;
      }
    };
    std::vector<std::unique_ptr<LockstepSource>> sources(2 * kRooms);
    std::vector<SideResult> results(2 * kRooms);
    std::vector<std::thread> hosts;
    for (int room = 0; room < kRooms; ++room) {
      const std::string code = std::string("R") + static_cast<char>('A' + room / 26 % 26) +
                               static_cast<char>('A' + room % 26) + "000";
      std::promise<void> registered;
      hosts.emplace_back([&, room, code] {
        Link link(Connection::connectTo({"127.0.0.1", relay.port()}, milliseconds(5000)));
        link.send(Room{'H', roomOf(code)});
        registered.set_value();
        link.receive(milliseconds(20000));  // paired
        const auto shake = hostHandshake(link, Identity{"bench", 1, 1}, code);
        LockstepOptions o;
        o.company = 1;
        o.delay = shake.delay;
        o.notice = noticeOnce;
        sources[2 * room] = std::make_unique<LockstepSource>(std::move(link), std::move(o));
      });
      registered.get_future().wait();
      Link link(Connection::connectTo({"127.0.0.1", relay.port()}, milliseconds(5000)));
      enterRoom(link, 'J', code, milliseconds(5000));
      const auto shake = joinHandshake(link, Identity{"bench", 1, 1}, code);
      LockstepOptions o;
      o.company = 2;
      o.delay = shake.delay;
      o.notice = noticeOnce;
      sources[2 * room + 1] = std::make_unique<LockstepSource>(std::move(link), std::move(o));
      hosts.back().join();
    }
    const double paired = relay.residentKiB();
    const double cpuBefore = relay.cpuSeconds();
    std::vector<std::thread> players;
    for (int i = 0; i < 2 * kRooms; ++i) {
      players.emplace_back([&, i] { playSide(*sources[i], i % 2 + 1, i + 1, results[i]); });
    }
    for (std::thread& t : players) {
      t.join();
    }
    const double playing = relay.residentKiB();
    state.counters["relay_cpu_pct"] =
        (relay.cpuSeconds() - cpuBefore) * 100 / std::chrono::duration<double>(kPlay).count();
    int lost = 0;
    for (const auto& source : sources) {
      lost += source->connected() ? 0 : 1;
    }
    state.counters["lost_sides"] = lost;
    if (!firstNotice.empty()) {
      state.SetLabel(firstNotice);
    }
    std::vector<double> stalls;
    for (const SideResult& r : results) {
      stalls.push_back(r.stats.stalledSeconds - r.afterStart.stalledSeconds);
    }
    std::sort(stalls.begin(), stalls.end());
    const double worst = stalls.back();
    state.counters["median_stall_ms_per_min"] =
        stalls[stalls.size() / 2] * 1000 /
        (std::chrono::duration<double>(kPlay - kStart).count() / 60.0);
    const double minutes = std::chrono::duration<double>(kPlay - kStart).count() / 60.0;
    state.SetIterationTime(std::chrono::duration<double>(kPlay).count());
    state.counters["worst_stall_ms_per_min"] = worst * 1000 / minutes;
    state.counters["relay_KiB_per_room_paired"] = (paired - before) / kRooms;
    state.counters["relay_KiB_per_room_played"] = (playing - before) / kRooms;
    state.counters["relay_KiB_idle"] = before;
  }
}

BENCHMARK(BM_RelayRooms)
    ->ArgName("rooms")
    ->Arg(1)
    ->Arg(100)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace zf::net
