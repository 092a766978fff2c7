// Runs the game on a host until the program ends: restarts it when it starts itself afresh,
// shows a failure's message, and tells the caller how the run ended.
#pragma once

#include <functional>
#include <string>

#include "frame/game.h"
#include "platform/host.h"

namespace zf {

struct RunResult {
  int exitStatus = 0;
  std::string handOver;  // the program to start in place of this one ("cdemo"), if any
};

// `onStart` sees every new game before it starts (the keystroke sources that watch the game
// look at this one from now on); `onEnd` sees the last game as the run ends (for the
// headless outputs).
RunResult runGame(Host& host, const std::function<void(const Game&)>& onEnd,
                  const std::function<void(const Game&)>& onStart = {});

}  // namespace zf
