// The three small helpers: a random integer and the piece's distances on one axis. (stub until built)
#include "frame/helpers.h"

namespace zf {

Int FNR(Game&, int) { return 0; }
Int FNDX(Game&, int) { return 0; }
Int FNDY(Game&, int) { return 0; }

}  // namespace zf
