// The small displays of the play field: cash lines, stock grids, Hyam Mighty's slide. (stub until built)
#include "controls/status.h"

namespace zf {

void showCash(Game&, int) {}
void stockMark(Game&, int, int, int, int) {}
void slideHyam(Game&, int, int, int, int) {}

}  // namespace zf
