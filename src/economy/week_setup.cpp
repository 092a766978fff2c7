// The play field of a new week: the scenery, the stores, Hyam Mighty, the clock, the pieces
// and the weekly figures.
#include "economy/week.h"

#include "field/auction.h"
#include "field/rufs.h"
#include "frame/helpers.h"
#include "frame/status.h"
#include "platform/numbers.h"

namespace zf {
namespace {

constexpr int kStars = 60;
constexpr int kHyamStartX = 2;
constexpr int kPieceStartY = 86;

void drawScenery(Game& g) {
  State& s = g.s;
  Screen& screen = g.m.screen;
  screen.enterGraphicsMode();
  screen.clearScreen();
  for (int i = 0; i < kStars; ++i) {
    // The height is drawn before the x.
    const int y = FNR(g, 65);
    const int x = FNR(g, 300);
    screen.plot(x, y, 2);
  }
  screen.drawLine(0, 1, 314, 1, 1);
  screen.enterGraphicsMode();
  for (int j = 1; j <= 8; ++j) {
    for (int x = 0; x <= 212; x += 106) {
      screen.putImage(x, s.groundLineY[j], s.groundLineSprite, PutAction::Pset);
    }
  }
  screen.drawLine(0, 62, 319, 62, 3);
  screen.putImage(15, 25, s.store1Picture, PutAction::Pset);
  screen.putImage(186, 25, s.store2Picture, PutAction::Pset);
  for (int j = 1; j <= 4; ++j) {
    screen.putImage(s.spotX[j], 64, s.spotSprite, PutAction::Pset);
  }
  for (int x = 18; x <= 258; x += 48) {
    screen.putImage(x, 134, s.rufStallSprite, PutAction::Pset);
  }
}

}  // namespace

void setUpWeek(Game& g) {
  State& s = g.s;
  Screen& screen = g.m.screen;

  drawScenery(g);

  s.buyerX = 0;
  s.buyerOldX = 0;
  // A save asked for while the prediction machine was open is still owed: it is written at
  // the coming week end, so the request is kept here (every week end's save clears it).

  s.weekParity = intMod(s.weekNumber, 2);
  s.auctioneerX = static_cast<Int>(176 * s.weekParity + 30);
  screen.putImage(kHyamStartX, kHyamFieldY, s.hyamSprite, PutAction::Xor);
  slideHyam(g, kHyamStartX, s.auctioneerX, 2, kHyamFieldY);

  newAuctionPrice(g);
  showPaintPrice(g);

  // The clock starts far enough left to reach x 296 or so as the week runs out.
  s.clockX = roundToInt((148.0f - static_cast<Real>(s.weekTicks) / 170.0f) * 2.0f);
  screen.putImage(s.clockX, 5, s.markerSprite, PutAction::Xor);

  s.pieceX[1] = 137;
  s.pieceX[2] = 172;
  for (int co = 1; co <= 2; ++co) {
    s.co = static_cast<Int>(co);
    s.pieceY[co] = kPieceStartY;
    screen.putImage(s.pieceX[co], kPieceStartY, s.pieceImageA, PutAction::Xor);
    screen.locate(4, 21 * co - 11);
    screen.writeNumber(s.price(co));
  }

  priceAllSellers(g);
  s.baseStep = 6;

  for (int co = 1; co <= 2; ++co) {
    s.co = static_cast<Int>(co);
    s.moveStep[co] = 0;
    showCash(g, co);
    // Only the vertical direction is cleared: a left or right key pressed in the
    // prediction machine still sets the piece going.
    s.dirY[co] = 0;
    s.costPerRuf(co) = 0;
    s.rufsBought(co) = 0;
    s.unitsSold(co) = 0;
    s.advertising(co) = 0;
    s.pieceFrame[co] = 1;
  }
  s.buyerCount = 0;
}

}  // namespace zf
