// The one wiring of a run's keystroke sources.
#include "host/run_sources.h"

#include "host/sources/net/lockstep_source.h"

namespace zf {

std::vector<std::shared_ptr<KeySource>> RunSources::inOrder() const {
  std::vector<std::shared_ptr<KeySource>> sources;
  if (seats) {
    sources = seats->sources();
  }
  // Added without a test, since wireSources makes one for every run, whereas seats and net can be
  // null.
  sources.push_back(demonstrator);
  if (net) {
    sources.push_back(net);
  }
  sources.insert(sources.end(), more.begin(), more.end());
  return sources;
}

// The demonstrator is left out here because runGame calls its watch itself for each new game.
void RunSources::watch(const Game& game) const {
  if (seats) {
    seats->watch(game);
  }
  if (net) {
    net->watch(game);
  }
  for (GameWatcher* watcher : watchers) {
    watcher->watch(game);
  }
}

void RunSources::add(std::shared_ptr<KeySource> source) {
  // The cast comes before the move below empties `source`; the raw pointer stays good because
  // `more` shares ownership.
  if (auto* watcher = dynamic_cast<GameWatcher*>(source.get())) {
    watchers.push_back(watcher);
  }
  more.push_back(std::move(source));
}

RunSources wireSources(const Options& options, Seating seating,
                       std::shared_ptr<net::LockstepSource> net) {
  RunSources run;
  // `net` has to be tested before it is moved into the run below.
  if (!net) {
    run.seats = std::make_shared<ComputerSeats>(options, seating == Seating::kSwitchable);
  }
  run.demonstrator = std::make_shared<Demonstrator>();
  run.net = std::move(net);
  // A new keystroke source of every run is one line here: run.add(std::make_shared<...>()).
  return run;
}

}  // namespace zf
