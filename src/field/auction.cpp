// Hyam Mighty's paint auction: bids, the creeping can, the winner's paint.
#include "field/auction.h"

#include <cstdlib>

#include "frame/status.h"

namespace zf {
namespace {

constexpr int kCanY = 118;
// The can goes this many steps out from the middle and one more: the fourteenth step wins.
constexpr int kCanReach = 13;
constexpr int kPaintWon = 150;
constexpr int kBidRaise = 5;
constexpr int kWeeklyRaise = 10;

int canX(const State& s) { return 2 * s.canOffset + s.auctioneerX + 25; }

void putCan(Game& g) { g.m.screen.putImage(canX(g.s), kCanY, g.s.paintCanSprite, PutAction::Xor); }

}  // namespace

void openAuction(Game& g) {
  g.m.speaker.playMusic("mbl12n42n47p12n42l4n47");
  toggleCan(g);
  g.s.auctionActive = 1;
}

void placeBid(Game& g) {
  State& s = g.s;
  if (s.auctionActive == 0) {
    return;
  }
  g.m.speaker.soundTone(800, 1);
  s.bidTimer = 1;
  s.highBidder = s.co;
  s.paintPrice += kBidRaise;
  // Every bid fetches the can back to the middle, so the creep starts over.
  toggleCan(g);
  s.canOffset = 0;
  toggleCan(g);
  showPaintPrice(g);
}

void stepCan(Game& g) {
  State& s = g.s;
  g.m.speaker.soundTone(8000, 0.5f);
  toggleCan(g);
  // Toward the high bidder: company 1 on the left, company 2 on the right.
  const int toward = 2 * s.highBidder - 3;
  s.canOffset += (toward > 0) - (toward < 0);
  toggleCan(g);
}

void toggleCan(Game& g) {
  putCan(g);
  if (std::abs(g.s.canOffset) > kCanReach) {
    // The can has reached the high bidder: it vanishes and the bidder wins.
    putCan(g);
    closeAuction(g);
  }
}

void closeAuction(Game& g) {
  State& s = g.s;
  s.auctionActive = 0;
  s.bidTimer = 0;
  s.canOffset = 0;
  s.co = s.highBidder;
  g.m.speaker.soundTone(800, 1);
  g.m.speaker.soundTone(1600, 2);
  s.paint(s.co) += kPaintWon;
  s.cash(s.co) -= s.paintPrice;
  showCash(g, s.co);
}

void newAuctionPrice(Game& g) {
  // Whatever the week's auctions fetched, the next week opens 10 dollars dearer.
  g.s.paintBasePrice += kWeeklyRaise;
  g.s.paintPrice = g.s.paintBasePrice;
}

void showPaintPrice(Game& g) {
  g.m.screen.locate(14, 22 * g.s.weekParity + 7);
  g.m.screen.writeNumber(g.s.paintPrice);
}

}  // namespace zf
