// The set-up of the starting figures, the constant and text tables and the images. (stub until built)
#include "startup/tables.h"

namespace zf {

void setUpTables(Game&) {}

}  // namespace zf
