// The week-end profit graph of both companies.
#pragma once

#include "frame/game.h"

namespace zf {

void profitGraph(Game& g);

}  // namespace zf
