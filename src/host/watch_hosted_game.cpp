// Watching a game as it is played on a hosting machine, from the command line.
#include "host/watch_hosted_game.h"

#include <exception>
#include <iostream>
#include <string>
#include <utility>

#include "host/run_game.h"
#include "host/run_sources.h"
#include "host/sources/net/net_host.h"

namespace zf {

// Connects to the hosted game before choosing how to show it, so a failed connection ends with
// status 1 on either path. The window path hands the source over and takes back an exit status.
// The headless path puts the same source among the run's key sources and plays the game through a
// NetHost around the headless host.
int watchHostedGame(const Options& o, const std::filesystem::path& gameFolder,
                    const std::filesystem::path& programFolder, const HostedGameWindow& window,
                    const std::function<void(HeadlessHost&, const Game&)>& outputs) {
  std::shared_ptr<net::NetWatchSource> source;
  // Made empty before connecting and shared by the source's options and the window, so a function
  // the window puts in later is reached through the same pointer.
  const auto waiting = std::make_shared<std::function<void()>>();
  try {
    net::NetWatchOptions n;
    n.address = *o.watchGame;
    n.code = o.code.value_or("");
    n.gameFolder = gameFolder;
    n.notice = [](const std::string& text) { std::cerr << "zimbro: " << text << "\n"; };
    n.waiting = waiting;
    source = net::startWatching(std::move(n));
  } catch (const std::exception& e) {
    std::cerr << "zimbro: no game to watch: " << e.what() << "\n";
    return 1;
  }
  // Its argument is the finished run's status, so the count is read after the game has ended.
  const auto told = [&source](int status) {
    std::cerr << "zimbro: " << source->weeksMatched()
              << " week ends watched, each equal to the hosting machine's\n";
    return status;
  };
  if (!o.headless) {
    if (!window) {
      std::cerr << "zimbro: this build has no window to watch a game in; use --headless\n";
      return 2;
    }
    return told(window(source, waiting));
  }
  // Wired as the players' runs are; nothing types but the host's settled keys.
  RunSources run = wireSources(Options{}, Seating::kHeadless);
  // Must come before `run.inOrder()` below, whose list becomes the host's sources.
  run.add(source);
  try {
    HeadlessOptions h;
    h.polls = o.polls;
    h.untilSeconds = o.until;
    h.gameFolder = gameFolder;
    h.programFolder = programFolder;
    h.sources = run.inOrder();
    HeadlessHost host(std::move(h));
    net::NetHost netHost(host, *source);
    const auto onStart = [&run](const Game& game) { run.watch(game); };
    const auto onEnd = [&](const Game& game) { outputs(host, game); };
    return told(runGame(netHost, onEnd, onStart, run.start(false)).exitStatus);
  } catch (const std::exception& e) {
    std::cerr << "zimbro: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace zf
