// The week end and the new week: what is stopped, stored, judged and the next week begun.
#include "economy/week.h"

#include "controls/graph.h"
#include "controls/whatif.h"
#include "economy/award.h"
#include "economy/newspaper.h"
#include "economy/price_entry.h"
#include "economy/survey.h"
#include "field/auction.h"
#include "frame/status.h"
#include "launch/launch.h"
#include "platform/numbers.h"
#include "startup/levels.h"
#include "startup/saved_game.h"

namespace zf {
namespace {

// Where Hyam Mighty walks off at the week end.
constexpr int kHyamExitX = 254;

}  // namespace

void saveStorePictures(Game& g) {
  g.m.screen.getImage(15, 25, 135, 87, g.s.store1Picture);
  g.m.screen.getImage(186, 25, 306, 87, g.s.store2Picture);
}

void erasePiece(Game& g, int co) {
  const Image& piece = g.s.pieceFrame[co] == 1 ? g.s.pieceImageA : g.s.pieceImageB;
  g.m.screen.putImage(g.s.pieceX[co], g.s.pieceY[co], piece, PutAction::Xor);
}

void weekEnd(Game& g) {
  State& s = g.s;
  Screen& screen = g.m.screen;

  s.weekTicks = static_cast<Int>(s.weekTicks - kWeekShortening);
  if (s.weekTicks < kShortestWeek) {
    s.weekTicks = kShortestWeek;
  }
  if (s.auctionActive == 1) {
    // The can goes with one more put; the auction is called off below, with no winner.
    toggleCan(g);
  }
  g.m.keyboard.setKeyboardLocks();
  s.stormsAllowed = 1;
  s.rufSurcharge = 0;
  s.buyersPerWeek = 40;
  g.m.keyboard.flushKeyboard();
  s.baseStep = 16;
  s.buyerStep = 0;
  s.buyerActive = 0;
  s.bidTimer = 0;
  s.canOffset = 0;
  s.auctionActive = 0;

  // The week's paint price goes from the screen, then Hyam Mighty walks off to the right.
  screen.locate(14, 22 * s.weekParity + 7);
  screen.printItems({"   "});
  slideHyam(g, s.auctioneerX, kHyamExitX, 2, kHyamFieldY);
  screen.putImage(kHyamExitX, kHyamFieldY, s.hyamSprite, PutAction::Xor);
  s.auctioneerX = 0;

  for (int co = 1; co <= 2; ++co) {
    s.co = static_cast<Int>(co);
    screen.locate(4, 21 * co - 11);
    screen.printItems({"  "});
    erasePiece(g, co);
    s.pieceY[co] = 100;
    s.whatIfLeft[co] = 0;
    s.conveyorOn[co] = 0;
    s.dirX[co] = 0;
    s.dirY[co] = 0;
    s.moveStep[co] = 0;
    s.sellerOf[co] = 0;
  }

  // Rufs still lying on the field are lost with their slots.
  for (int i = 1; i <= 10; ++i) {
    s.rufX[i] = 0;
    s.rufY[i] = 0;
  }

  // The shelves and the painted shields live on in the store pictures between weeks; a
  // requested save is written after they are taken, with the figures of the finished week.
  saveStorePictures(g);
  if (s.saveRequested == 1) {
    s.saveRequested = 0;
    saveGame(g);
  }

  predictionAward(g);
  profitGraph(g);
  s.whatIfMode = 1;
  // Parked where no place of the field answers the plunger, which still runs its tests
  // while the machine is open (company 2 waits at y 100).
  s.pieceX[1] = 20;
  s.pieceY[1] = 60;
  showNewspaper(g);
  whatIfOpen(g);
}

void newWeek(Game& g) {
  priceEntry(g);
  if (intMod(g.s.weekNumber, 2) == 1) {
    showSurvey(g);
    launchOffer(g);
  }
  setUpWeek(g);
}

}  // namespace zf
