// The run: a fresh machine and game for every start of the program, and the endings.
#include "host/run_game.h"

#include <iostream>
#include <memory>

#include "frame/startup.h"
#include "platform/failure.h"
#include "tutorial/tutorial.h"

namespace zf {
namespace {

constexpr PitTicks kFailureShownFor = 3 * kPitHz;

}  // namespace

RunResult runGame(Host& host, const std::function<void(const Game&)>& onEnd,
                  const std::function<void(const Game&)>& onStart, RunStart start) {
  bool tutorial = start.tutorial;
  for (;;) {
    // Each program starts on a fresh PC, as a program started by name would.
    auto machine = std::make_unique<Machine>(host);
    auto game = std::make_unique<Game>(*machine);
    if (onStart) {
      onStart(*game);
    }
    if (start.demonstrator) {
      start.demonstrator->watch(*game);
      start.demonstrator->stop();
    }
    try {
      if (tutorial) {
        runTutorial(*game, start.demonstrator);
      } else {
        startUp(*game);
      }
    } catch (const ProgramRun& run) {
      // Only "main" and "cdemo" get this far: the machine refuses any other name.
      tutorial = run.name == "cdemo";
      continue;
    } catch (const ProgramStop&) {
      onEnd(*game);
      return {0};
    } catch (const HostEndsRun&) {
      onEnd(*game);
      return {0};
    } catch (const MachineFailure& failure) {
      std::cerr << "zimbro: " << (failure.where().empty() ? "" : failure.where() + ": ")
                << failure.what() << "\n";
      try {
        Screen& screen = machine->screen;
        if (screen.cursorColumn() != 1) {
          screen.printItems({}, true);
        }
        screen.printItems({failure.what()}, true);
        host.waitUntil(host.now() + kFailureShownFor, true);
      } catch (...) {
        // The message is on stderr; a window closed meanwhile changes nothing.
      }
      onEnd(*game);
      return {1};
    }
    onEnd(*game);
    return {0};
  }
}

}  // namespace zf
