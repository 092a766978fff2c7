// Reading a company's shield off the screen: which of its paint cells are still bare.
#pragma once

#include <cstdint>
#include <vector>

#include "computer/screen_text.h"
#include "computer/sight.h"
#include "computer/view.h"

namespace zf::computer {

// The shield of `company` as the screen shows it now, in the store on the field or in the
// price entry. `piecesOnTop`: the pieces are drawn over it (XOR) and are seen through.
ShieldView readShield(const Screen& screen, const Sight& sight, int company, bool piecesOnTop);

// Whether the shield's area of the screen shows what `last` holds, a row of 68 pixels at a
// time; when not, `last` takes what it shows now. The shield read from an unchanged area is
// the shield read before. The pixels are compared only when the screen may have changed in
// the area since `seen` was last asked.
bool shieldAreaUnchanged(const Screen& screen, int company, std::vector<std::uint8_t>& last,
                         PartSeen& seen);

}  // namespace zf::computer
