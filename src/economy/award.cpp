// The prediction award at the week end. (stub until built)
#include "economy/award.h"

namespace zf {

void judgePredictions(Game&) {}
void predictionAward(Game&) {}
void drawPaintCans(Game&, int) {}

}  // namespace zf
