// The WHAT IF prediction machine between the weeks, and the profit formula. (stub until built)
#include "controls/whatif.h"

namespace zf {

void whatIfOpen(Game&) {}
void whatIfSelectRow(Game&, int, int) {}
void whatIfAdjust(Game&, int, int) {}
void whatIfLeave(Game&, int) {}
void computeProfit(Game&, int) {}

}  // namespace zf
