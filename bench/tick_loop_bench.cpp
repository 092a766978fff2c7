// The speed of the main tick loop on the headless host: one quiet pass, and a whole idle week
// of a new Beginner game. The pace wait is a host call, instant on the headless host; the
// run's keystroke sources are asked before every poll, as in `zimbro --headless`.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_run.h"
#include "frame/tick_loop.h"

namespace zf {
namespace {

// A new Beginner game at the start of its first week, with the sources a headless run has.
using BeginnerGame = bench::WiredGame<>;

void onePass(Game& g) {
  tickPass(g);
  g.m.pace(Pace::TickLoop);
}

// No key and nothing due: the dispatcher's poll, the contact test and the three draws.
void BM_QuietPass(benchmark::State& state) {
  BeginnerGame b;
  Game& g = *b.game;
  g.s.auctionActive = 1;  // its draw is still made, but no auction opens
  g.s.stormsAllowed = 0;
  for (auto _ : state) {
    g.s.tick = 5;
    onePass(g);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuietPass);

// A whole first week with no keys: 15500 passes, the week end's pass included.
void BM_IdleWeek(benchmark::State& state) {
  std::int64_t passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto b = std::make_unique<BeginnerGame>();
    Game& g = *b->game;
    state.ResumeTiming();
    while (g.s.weekNumber == 0) {
      onePass(g);
      ++passes;
    }
    benchmark::DoNotOptimize(g.s.tick);
    state.PauseTiming();
    b.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(passes);
  state.counters["passesPerWeek"] =
      benchmark::Counter(static_cast<double>(passes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_IdleWeek)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zf
