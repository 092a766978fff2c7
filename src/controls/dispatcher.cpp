// The keyboard dispatcher: one key a pass, the pieces' moves and the painting of shields. (stub until built)
#include "controls/dispatcher.h"

namespace zf {

void dispatchTick(Game&) {}

}  // namespace zf
