// The game's draws of a random integer, made on a copy of the generator, so that a test
// knows what the next draws of the game will be without drawing them from the game.
#pragma once

#include "platform/numbers.h"

namespace zf::test {

// What FNR(n) draws from `rng`, 1 to n; advances `rng` as FNR advances the game's.
int drawFrom(Random& rng, int n);

}  // namespace zf::test
