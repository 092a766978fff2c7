// The network game in real time: two lockstep sources on loopback through the delaying proxy,
// directly or through a relay (the real `zimbro --relay` program), each asked before every
// poll at the tick loop's pace (5 ms) while its player types a few keys a second. Figures: the
// time a side waits for the other's keys, per minute of play after the first second (the
// start waits once for the first keys to arrive), that first wait, and the key delay D the
// handshake chose and the one play ended with. (A relay holding many rooms at once:
// net_relay_rooms_bench.cpp.)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <future>
#include <thread>

#include "host/sources/net/handshake.h"
#include "host/sources/net/lockstep_source.h"
#include "net_bench_play.h"
#include "support/delay_proxy.h"

namespace zf::net {
namespace {

using namespace bench;
using std::chrono::milliseconds;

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
    state.SetIterationTime(std::chrono::duration<double>(kPlay).count());
    auto perMinute = [](const SideResult& r) {
      return measuredStallSeconds(r) * 1000 / measuredMinutes();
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

}  // namespace
}  // namespace zf::net
