// The speed of the main tick loop on the headless host: one quiet pass, and a whole idle week
// of a new Beginner game. The pace wait is a host call, instant on the headless host.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "frame/startup.h"
#include "frame/tick_loop.h"
#include "host/headless/headless_host.h"

namespace zf {
namespace {

// A new Beginner game ("p", then "1" at the menu) at the start of its first week.
struct BeginnerGame {
  BeginnerGame() {
    HeadlessOptions o;
    o.keys = KeyScript::parse("1 p\n2 1\n");
    o.gameFolder = std::filesystem::temp_directory_path() / "zimbro-bench";
    std::filesystem::create_directories(o.gameFolder);
    o.programFolder = o.gameFolder;
    host = std::make_unique<HeadlessHost>(std::move(o));
    machine = std::make_unique<Machine>(*host);
    game = std::make_unique<Game>(*machine);
    startUpToFirstWeek(*game);
  }
  std::unique_ptr<HeadlessHost> host;
  std::unique_ptr<Machine> machine;
  std::unique_ptr<Game> game;
};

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
