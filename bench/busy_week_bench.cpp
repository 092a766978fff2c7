// The speed of a busy first week on the headless host: both players dock, buy, fetch their
// Rufs and run their conveyors three times over while the buyers walk and buy. Compare its
// passes per second with the idle week of tick_loop_bench.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_run.h"
#include "frame/tick_loop.h"
#include "support/road_pilot.h"

namespace zf {
namespace {

// A new Beginner game at the start of its first week, with both players at the keyboard and
// the sources a headless run has.
struct BusyGame {
  BusyGame() {
    team.players.emplace_back(1, std::vector<int>{3, 2, 1}, 3);
    team.players.emplace_back(2, std::vector<int>{4, 5, 6}, 3);
    host().onPoll = [this]() { team.play(game().s, host()); };
  }
  test::PilotHost& host() { return *wired.host; }
  Game& game() { return *wired.game; }
  bench::WiredGame<test::PilotHost> wired;
  test::RoadTeam team;
};

void BM_BusyWeek(benchmark::State& state) {
  std::int64_t passes = 0;
  double sold = 0;
  double bought = 0;
  double roads = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto b = std::make_unique<BusyGame>();
    Game& g = b->game();
    state.ResumeTiming();
    while (g.s.weekNumber == 0) {
      tickPass(g);
      g.m.pace(Pace::TickLoop);
      ++passes;
    }
    benchmark::DoNotOptimize(g.s.tick);
    state.PauseTiming();
    for (int co = 1; co <= 2; ++co) {
      sold += g.s.unitsSold(co);
      bought += g.s.rufsBought(co);
      roads += b->team.players[static_cast<std::size_t>(co - 1)].roadsDone();
    }
    b.reset();
    state.ResumeTiming();
  }
  const auto perWeek = [&state](double v) {
    return benchmark::Counter(v / static_cast<double>(state.iterations()));
  };
  state.SetItemsProcessed(passes);
  state.counters["passesPerWeek"] = perWeek(static_cast<double>(passes));
  state.counters["unitsSold"] = perWeek(sold);
  state.counters["rufsBought"] = perWeek(bought);
  state.counters["roads"] = perWeek(roads);
}
BENCHMARK(BM_BusyWeek)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zf
