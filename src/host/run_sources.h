// Who types in a run besides a key script and the person: the computer seats, the tutorial's
// demonstrator and a network peer, wired one way for the headless host, the window, the page
// and the benchmarks, so that none of them leaves out what a run does.
#pragma once

#include <memory>
#include <vector>

#include "frame/game.h"
#include "frame/game_watcher.h"
#include "host/options.h"
#include "host/run_game.h"
#include "host/sources/computer_seats.h"
#include "platform/key_source.h"
#include "tutorial/demonstrator.h"

namespace zf {

namespace net {
class LockstepSource;
}

// How the person sits at this run: at a window or a page (either company may be handed to
// the computer and back, F2 and F3), or nowhere (headless: the computer plays only the
// companies the command line gives it).
enum class Seating { kHeadless, kSwitchable };

struct RunSources {
  std::shared_ptr<ComputerSeats> seats;  // none in a network game: no computer of one machine
                                         // alone may type for a company
  std::shared_ptr<Demonstrator> demonstrator;
  std::shared_ptr<net::LockstepSource> net;
  // Every other source of the run, in the order wireSources adds them.
  std::vector<std::shared_ptr<KeySource>> more;
  std::vector<GameWatcher*> watchers;  // those of `more` that look at the game, and the like

  // A new source of the run, typing after all the others; one that is a GameWatcher is shown
  // every new game too.
  void add(std::shared_ptr<KeySource> source);

  // The sources in the order they type before every poll, after the host's key script and
  // the person's keys: the seats (company 1 first), the demonstrator, the peer, then the
  // others as they were added. A key typed by an earlier source reaches the buffer first.
  std::vector<std::shared_ptr<KeySource>> inOrder() const;
  // Shows every source that watches the game the run's new game (runGame's `onStart`).
  void watch(const Game& game) const;
  // How the run starts: the game or the tutorial, with this run's demonstrator.
  RunStart start(bool tutorial) const { return {tutorial, demonstrator.get()}; }
};

// The one wiring of a run's keystroke sources from its command line; `net` is the network
// game's peer when there is one.
RunSources wireSources(const Options& options, Seating seating,
                       std::shared_ptr<net::LockstepSource> net = nullptr);

}  // namespace zf
