// What the plunger does where the piece stands, and advertising.
#pragma once

#include "frame/game.h"

namespace zf {

// Reads co, whatIfMode, pieceX/pieceY[co], sellerOf, the field's places; sets itemIndex,
// spotKind and whatever the place's routine sets.
// Company co's button, pressed with its piece stopped and oldX, oldY at the piece. In the
// prediction machine it first records the company's leave.
void plungerAction(Game& g);
// Reads co, cash(co); sets cash(co), advertising(co), buyerDeal.
// One dollar of advertising for company co, when it has a dollar.
void advertise(Game& g);

}  // namespace zf
