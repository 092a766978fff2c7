// The tutorial program: lessons on the real play field, from the two companies' keys to the
// launch. It runs on the same PC as the game and hands back to it ("main") as it ends.
#pragma once

#include "frame/game.h"
#include "tutorial/demonstrator.h"

namespace zf {

// The whole tutorial, from its welcome to its last lesson; ends with runProgram("main"),
// also when the player leaves with the stop key. Without a demonstrator, "?" shows nothing.
[[noreturn]] void runTutorial(Game& g, Demonstrator* demonstrator);

}  // namespace zf
