// What the computer player takes in from each new look at the screen: the turns of the week,
// what its own doings did, and its estimates of what no screen shows as a figure.
#pragma once

#include "computer/view.h"

namespace zf::computer {

// `now` is the screen as it shows now, `before` as it showed at the last look.
void remember(Recollection& seen, const View& now, const View& before);

// Whether the piece stands where it paints its own company's shield.
bool inPaintZone(const PieceView& piece, int company);

// The seller whose stall a docked piece of `company` stands in (0: none).
int stallOf(const PieceView& piece, int company);

}  // namespace zf::computer
