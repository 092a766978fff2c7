// The keystroke sources of a headless run, wired as the program wires them (wireSources), so
// that a benchmark pays for every source a real run asks before each poll: the computer
// seats the command line names, the tutorial's demonstrator, in the program's order.
#pragma once

#include <filesystem>
#include <memory>

#include "frame/game.h"
#include "frame/startup.h"
#include "host/headless/headless_host.h"
#include "host/options.h"
#include "host/run_sources.h"
#include "platform/machine.h"

namespace zf::bench {

// A folder of its own for a benchmark's game files.
inline std::filesystem::path benchFolder() {
  const auto folder = std::filesystem::temp_directory_path() / "zimbro-bench";
  std::filesystem::create_directories(folder);
  return folder;
}

// A headless run's options for `script`, with the sources `zimbro --headless` adds for
// `options` (none beyond the demonstrator without --computer).
inline HeadlessOptions headlessRun(const RunSources& run, const char* script) {
  HeadlessOptions o;
  o.keys = KeyScript::parse(script);
  o.gameFolder = benchFolder();
  o.programFolder = o.gameFolder;
  o.sources = run.inOrder();
  return o;
}

// A new Beginner game ("p", then "1" at the menu) at the start of its first week, on a host
// of type H made from headless options, with the run's sources watching it as runGame has
// them watch every new game.
template <typename H = HeadlessHost>
struct WiredGame {
  explicit WiredGame(const Options& options = {}) : run(wireSources(options, Seating::kHeadless)) {
    host = std::make_unique<H>(headlessRun(run, "1 p\n2 1\n"));
    machine = std::make_unique<Machine>(*host);
    game = std::make_unique<Game>(*machine);
    run.watch(*game);
    run.demonstrator->watch(*game);
    run.demonstrator->stop();
    startUpToFirstWeek(*game);
  }
  RunSources run;
  std::unique_ptr<H> host;
  std::unique_ptr<Machine> machine;
  std::unique_ptr<Game> game;
};

}  // namespace zf::bench
