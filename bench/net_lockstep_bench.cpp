// The network game in real time: two lockstep sources on loopback through the delaying proxy,
// each asked before every poll at the tick loop's pace (5 ms) while its player types a few
// keys a second. Figures: the time a side waits for the other's keys, per minute of play after
// the first second (the start waits once for the first keys to arrive), that first wait, and
// the key delay D the handshake chose and the one play ended with.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <future>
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

void BM_LockstepOverDelay(benchmark::State& state) {
  const int delayMs = static_cast<int>(state.range(0));
  const int jitterPercent = static_cast<int>(state.range(1));
  for (auto _ : state) {
    std::promise<std::uint16_t> port;
    std::unique_ptr<test::DelayProxy> proxy;
    SideResult host, join;
    auto hostSide = std::async(std::launch::async, [&] {
      Link link(Connection::acceptOne(
          0, milliseconds(5000),
          [](std::uint16_t p, void* promise) {
            static_cast<std::promise<std::uint16_t>*>(promise)->set_value(p);
          },
          &port));
      const auto shake = hostHandshake(link, Identity{"bench", 1, 1}, "BENCH0");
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
    const auto shake = joinHandshake(link, Identity{"bench", 1, 1}, "BENCH0");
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

// Added delay one way in ms, and its jitter in percent of it.
BENCHMARK(BM_LockstepOverDelay)
    ->Args({0, 10})
    ->Args({20, 10})
    ->Args({50, 10})
    ->Args({100, 10})
    ->Args({100, 50})
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace zf::net
