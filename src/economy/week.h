// The week end and the new week: what is stopped, stored, judged and set up again.
#pragma once

#include "frame/game.h"

namespace zf {

// Reads weekTicks, saveRequested, auctionActive, auctioneerX, the figures; sets weekTicks,
// the week's events back to plain, co, the pieces (parked, still), the auction, the buyer,
// the Rufs, saveRequested, the award's and graph's values, and whatIfMode 1.
// Called by the tick loop in the pass whose tick reached weekTicks, after weekNumber has
// grown by one and tick is 0. Leaves the prediction machine open.
void weekEnd(Game& g);
// Reads weekNumber; sets what the price entry, survey, launch offer and setUpWeek set.
// Called once both players have left the prediction machine: prices, every second week the
// survey and the launch offer, then the play field of the new week.
void newWeek(Game& g);
// Reads weekNumber, weekTicks, price; sets the pieces, weekParity, clockX, auctioneerX,
// buyerX, buyerCount, the weekly figures, co and every rufPrice.
// The play field of a week and its weekly figures; also how a game's first week begins.
void setUpWeek(Game& g);
// Sets store1Picture and store2Picture.
// Copies both store areas of the screen into store1Picture and store2Picture.
void saveStorePictures(Game& g);
// Reads pieceFrame[co], pieceX/pieceY[co].
// Puts the company's current piece image once more with XOR, which removes it.
void erasePiece(Game& g, int co);

}  // namespace zf
