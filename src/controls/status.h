// The small displays of the play field: cash lines, stock grids, Hyam Mighty's slide.
#pragma once

#include "frame/game.h"

namespace zf {

void showCash(Game& g, int co);
void stockMark(Game& g, int co, int n, int xOffset, int m);
void slideHyam(Game& g, int x0, int x1, int step, int y);

}  // namespace zf
