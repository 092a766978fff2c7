// A part of a run that looks at the game as it plays, such as a keystroke source that reads
// the screen as a player does: it is shown every new game of the run.
#pragma once

#include "frame/game.h"

namespace zf {

class GameWatcher {
 public:
  virtual ~GameWatcher() = default;

  // The game to look at from now on: called as the run starts its first game and again for
  // every new game (the program starting afresh after a win, the tutorial and back). It
  // reads what the screen shows a player and never writes the state.
  virtual void watch(const Game& game) = 0;
};

}  // namespace zf
