// What the plunger does where the piece stands, and advertising.
#include "field/plunger.h"

#include "controls/whatif.h"
#include "field/auction.h"
#include "field/conveyors.h"
#include "field/rufs.h"
#include "frame/helpers.h"
#include "frame/piece.h"
#include "frame/status.h"

namespace zf {
namespace {

// The row where a piece may dock at a stall.
constexpr Int kDockTop = 114, kDockBottom = 127;

// Spot kinds, in the order they are tested.
constexpr int kConveyorSwitch = 1;
constexpr int kAdvertisingSpot = 2;

}  // namespace

void plungerAction(Game& g) {
  State& s = g.s;
  const int co = s.co;
  g.m.keyboard.setKeyboardLocks();

  // In the machine the press is the company's leave; the tests below still run, but the week
  // end has parked both pieces where none of them answers.
  if (s.whatIfMode == 1) {
    whatIfLeave(g);
  }

  if (s.sellerOf[co] != 0 && s.pieceY[co] == kDockedY) {
    s.itemIndex = s.sellerOf[co];
    s.rufQuality[co] = s.rufSellerQuality[s.itemIndex];
    buyRufs(g);
    undock(g);
    showRufPrice(g);
    showCash(g, co);
    return;
  }

  // A Ruf within reach is picked up before any spot or stall is tried.
  for (int i = 5 * co - 4; i <= 5 * co; ++i) {
    const bool nearX = FNDX(g, s.rufX[i] - 3) < 8;
    const bool nearY = FNDY(g, s.rufY[i] - 6) < 12;
    if (nearX && nearY) {
      pickUpRuf(g, i);
      return;
    }
  }

  // Either company may press at either spot of a kind (the second one mirrored about the
  // middle); what reacts is always the presser's own switch or spot.
  for (int kind = kConveyorSwitch; kind <= kAdvertisingSpot; ++kind) {
    const bool nearY = FNDY(g, s.targetY[kind]) < 12;
    const bool nearLeft = FNDX(g, s.targetX[kind]) < 8;
    const bool nearRight = FNDX(g, 314 - s.targetX[kind]) < 8;
    if (nearY && (nearLeft || nearRight)) {
      s.spotKind = static_cast<Int>(kind);
      if (kind == kConveyorSwitch) {
        switchConveyorOn(g);
      } else {
        advertise(g);
      }
      return;
    }
  }

  if (s.pieceY[co] >= kDockTop && s.pieceY[co] <= kDockBottom) {
    tryDock(g);
  }

  const bool nearBidY = FNDY(g, 90) < 9;
  const bool canPay = s.cash(co) >= s.paintPrice;
  const bool nearBidX = FNDX(g, 48 * co + s.auctioneerX - 43) < 9;
  if (nearBidY && canPay && nearBidX) {
    placeBid(g);
  }
}

void advertise(Game& g) {
  State& s = g.s;
  const int co = s.co;
  if (s.cash(co) < 1) {
    return;
  }
  // The spot's lamp lights while the dollar is paid.
  const int lampX = s.spotX[co + 2] + 1;
  g.m.screen.putImage(lampX, 65, s.markerSprite, PutAction::Xor);
  s.cash(co) = static_cast<Int>(s.cash(co) - 1);
  s.advertising(co) = static_cast<Int>(s.advertising(co) + 1);
  s.buyerDeal[co] = static_cast<Int>(s.buyerDeal[co] + 1);
  showCash(g, co);
  g.m.screen.putImage(lampX, 65, s.markerSprite, PutAction::Xor);
  g.m.speaker.soundTone(4000, 0.05f);
  // An even number of puts: the banner flickers and is left as it was.
  const int bannerX = 168 * (co - 1) + 70;
  for (int i = 0; i < 10; ++i) {
    g.m.screen.putImage(bannerX, 16, s.bannerSprite, PutAction::Xor);
  }
}

}  // namespace zf
