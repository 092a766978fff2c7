// The weekly newspaper and the coming week's event. (stub until built)
#include "economy/newspaper.h"

namespace zf {

void showNewspaper(Game&) {}

}  // namespace zf
