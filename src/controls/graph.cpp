// The week-end profit graph of both companies. (stub until built)
#include "controls/graph.h"

namespace zf {

void profitGraph(Game&) {}

}  // namespace zf
