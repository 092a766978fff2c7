// Reading a company's shield off the screen: which of its paint cells are still bare.
#pragma once

#include "computer/sight.h"
#include "computer/view.h"

namespace zf::computer {

// The shield of `company` as the screen shows it now, in the store on the field or in the
// price entry. `piecesOnTop`: the pieces are drawn over it (XOR) and are seen through.
ShieldView readShield(const Screen& screen, const Sight& sight, int company, bool piecesOnTop);

}  // namespace zf::computer
