// The Monkey Survey of both stores' Synannas.
#pragma once

#include "frame/game.h"

namespace zf {

void showSurvey(Game& g);

}  // namespace zf
