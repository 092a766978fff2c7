// A jump to week 20 of a recorded 20-week game, as the watch makes it when the watcher types
// "20" and Enter: the game started again from nothing (fresh sources, an emptied folder) and
// played unseen to the week's first poll, through the watch's own host; beside it, a plain
// headless run to the same poll, what the jump is made of. Goal: the jump under 50 ms.
// Also the record's loading pass, which finds its weeks and events as the window opens.
// Run: build/bench/zimbro_bench --benchmark_filter=Watch
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench_run.h"
#include "frame/startup.h"
#include "host/run_game.h"
#include "host/watch/scratch_folder.h"
#include "host/watch/watch_core.h"

namespace zf {
namespace {

// The weeks script of bench/headless.sh: the menu's "p" and "1", then both plungers every
// 500 polls, the weeks going by idle.
std::string weeksScript() {
  std::string s = "1 p\n2 1\n";
  for (int n = 500; n <= 400000; n += 500) {
    s += std::to_string(n) + " s\n" + std::to_string(n) + " 5\n";
  }
  return s;
}

// The record of that game as `--record` writes it, loaded as `--watch` loads it.
struct RecordedGame {
  RecordedGame() {
    const auto file = bench::benchFolder() / "weeks.record";
    {
      const RunSources run = wireSources(Options{}, Seating::kHeadless);
      HeadlessOptions h = bench::headlessRun(run, "");
      h.keys = KeyScript::parse(weeksScript());
      h.polls = 330000;
      h.record = file;
      HeadlessHost host(std::move(h));
      runGame(
          host, [](const Game&) {}, [&](const Game& g) { run.watch(g); }, run.start(false));
    }
    record = watch::loadRecord(file, "");
    index = watch::indexRecord(record, scratch.path());
    week20 = watch::weekStart(index, 20).poll;
  }
  watch::ScratchFolder scratch{""};
  watch::Record record;
  watch::RecordIndex index;
  std::uint64_t week20 = 0;
};

RecordedGame& recorded() {
  static RecordedGame game;
  return game;
}

// The window's view less the window: a real clock, input looked at while seeking, and the
// arrival ending the watch.
class BenchView : public watch::View {
 public:
  PitTicks realNow() override {
    const auto t = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<PitTicks>(std::chrono::duration_cast<std::chrono::microseconds>(t).count()) *
           kPitHz / 1000000;
  }
  void idle(PitTicks) override {}
  void arrived(const Game& game) override {
    week = game.s.weekNumber;
    throw HostEndsRun{};
  }
  std::int64_t week = -1;
};

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double maximum(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void BM_WatchJumpToWeek20(benchmark::State& state) {
  RecordedGame& r = recorded();
  for (auto _ : state) {
    BenchView view;
    watch::Core core(r.record, r.index, view, r.scratch.path());
    core.jumpToWeek(20, true);
    core.run();
    if (view.week != 20) {
      state.SkipWithError("the jump did not reach week 20");
      return;
    }
  }
  state.counters["polls"] = static_cast<double>(r.week20);
}
BENCHMARK(BM_WatchJumpToWeek20)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum);

void BM_HeadlessToWeek20(benchmark::State& state) {
  RecordedGame& r = recorded();
  for (auto _ : state) {
    const RunSources run = wireSources(Options{}, Seating::kHeadless);
    HeadlessOptions h = bench::headlessRun(run, "");
    h.keys = *r.record.keys;
    h.polls = r.week20;
    h.gameFolder = r.scratch.path();
    watch::emptyBesidesPictures(h.gameFolder);
    HeadlessHost host(std::move(h));
    runGame(
        host, [](const Game&) {}, [&](const Game& g) { run.watch(g); }, run.start(false));
  }
}
BENCHMARK(BM_HeadlessToWeek20)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum);

void BM_WatchLoadsTheRecord(benchmark::State& state) {
  RecordedGame& r = recorded();
  for (auto _ : state) {
    benchmark::DoNotOptimize(watch::indexRecord(r.record, r.scratch.path()));
  }
}
BENCHMARK(BM_WatchLoadsTheRecord)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum);

}  // namespace
}  // namespace zf
