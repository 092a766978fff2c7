// The program's entry: the start-up sequence, then the main tick loop, which never returns.
#pragma once

#include "frame/game.h"

namespace zf {

// The whole run of the program: the start-up, then the tick loop.
[[noreturn]] void startUp(Game& g);

// The start-up up to the play field of the first week, where the tick loop takes over.
void startUpToFirstWeek(Game& g);

// Sets weekTicks and the intervals, odds and periods of play.
// The tuning constants, set before anything else runs.
void setTuningConstants(Game& g);

}  // namespace zf
