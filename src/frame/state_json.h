// The game state as one JSON object, every value under its name in the game.
#pragma once

#include <string>

#include "frame/state.h"

namespace zf {

// Text values keep their "$" ("key$"); per-company values and tables are arrays from index
// 1; the figures appear under their row names; images only as their width and height.
std::string stateJson(const State& s);

}  // namespace zf
