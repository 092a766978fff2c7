// The title screen. (stub until built)
#include "startup/title.h"

namespace zf {

void showTitle(Game&) {}

}  // namespace zf
