// Painting the shield a whole row at a time, as a player does who types too slowly to steer
// within it.
#pragma once

#include "computer/decisions.h"

namespace zf::computer {

// The key that paints the company's shield row by row (none: on its way). The piece climbs
// into the shield at its edge from far enough below that its key is free again there, turns
// along the row it wants in the one pass it stands in it, crosses the shield and leaves it at
// the far side.
Key sweepKey(const View& v, const Skill& skill);

}  // namespace zf::computer
