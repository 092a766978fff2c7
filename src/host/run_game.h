// Runs the game on a host until the program ends: restarts it when it starts itself afresh,
// runs the tutorial when the game hands over to it, shows a failure's message, and tells the
// caller how the run ended.
#pragma once

#include <functional>
#include <string>

#include "frame/game.h"
#include "platform/host.h"
#include "tutorial/demonstrator.h"

namespace zf {

struct RunResult {
  int exitStatus = 0;
};

// How the run starts: the game (with its title and menu) or the tutorial, and who shows the
// tutorial's lessons (a keystroke source the host already asks before every poll).
struct RunStart {
  bool tutorial = false;
  Demonstrator* demonstrator = nullptr;
};

// `onStart` sees every new game before it starts (the keystroke sources that watch the game
// look at this one from now on); `onEnd` sees the last game as the run ends (for the
// headless outputs). The game's hand-over to the tutorial ("cdemo") and the tutorial's back
// to the game ("main") start the other program afresh on the same host.
RunResult runGame(Host& host, const std::function<void(const Game&)>& onEnd,
                  const std::function<void(const Game&)>& onStart = {}, RunStart start = {});

}  // namespace zf
