// The Ruf sellers: docking, haggling, buying, and the Rufs on the field.
#include "field/rufs.h"

#include "frame/helpers.h"
#include "frame/piece.h"
#include "frame/status.h"
#include "platform/numbers.h"

namespace zf {
namespace {

// A piece that walks out of a stall stands on the dock row again.
constexpr Int kUndockedY = 120;

}  // namespace

void tryDock(Game& g) {
  State& s = g.s;
  const int co = s.co;
  for (int k = 1; k <= 6; ++k) {
    s.itemIndex = static_cast<Int>(k);
    // Every test is made, the distance included, before the seller is chosen.
    const bool near = FNDX(g, s.rufSellerX[k]) < 9;
    const bool notTheOthers = s.sellerOf[3 - co] != k;
    const bool open = s.rufPrice[k] != 0;
    const bool freeOrOwn = s.sellerOf[co] == 0 || s.sellerOf[co] == k;
    const bool canPay = s.cash(co) >= s.rufPrice[k];
    if (near && notTheOthers && open && freeOrOwn && canPay) {
      dock(g);
      return;
    }
  }
}

void dock(Game& g) {
  State& s = g.s;
  const int co = s.co;
  const int k = s.itemIndex;
  g.m.speaker.playMusic("l25n55");
  showRufPrice(g);
  // Company 1 stands two pixels left of the seller's mark, company 2 one pixel.
  s.pieceX[co] = static_cast<Int>(s.rufSellerX[k] + co - 3);
  s.pieceY[co] = kDockedY;
  // The piece jumps into the stall the way a move step redraws it.
  redrawPiece(g, co);
  s.oldX[co] = s.pieceX[co];
  s.oldY[co] = s.pieceY[co];
  s.sellerOf[co] = static_cast<Int>(k);
}

void undock(Game& g) {
  State& s = g.s;
  const int co = s.co;
  g.m.keyboard.flushKeyboard();
  // The binding stays: a company that walks out is released only by its next haggling.
  s.pieceY[co] = kUndockedY;
  redrawPiece(g, co);
}

void showRufPrice(Game& g) {
  State& s = g.s;
  Screen& screen = g.m.screen;
  const int k = s.itemIndex;
  s.sellerCol = static_cast<Int>(6 * k - 2);
  // Two blanks first: a one-digit price must not leave the tail of a two-digit one.
  screen.locate(20, s.sellerCol);
  screen.printItems({"  "});
  screen.locate(20, s.sellerCol);
  screen.writeNumber(s.rufPrice[k]);
}

void buyRufs(Game& g) {
  State& s = g.s;
  const int co = s.co;
  const int k = s.itemIndex;
  Int n = 0;
  for (int i = 5 * co - 4; i <= 5 * co; ++i) {
    if (s.rufX[i] != 0) {
      continue;
    }
    n = static_cast<Int>(n + 1);
    // The x is drawn before the y.
    s.rufX[i] = static_cast<Int>(FNR(g, 290) + 11);
    s.rufY[i] = static_cast<Int>(FNR(g, 29) + 95);
    g.m.screen.putImage(s.rufX[i], s.rufY[i], s.rufSprite);
  }
  // Docking only asked for the price of one Ruf: a full order may run the cash below 0.
  s.cash(co) = static_cast<Int>(s.cash(co) - static_cast<Int>(s.rufPrice[k] * n));
  s.rufsBought(co) = static_cast<Int>(s.rufsBought(co) + n);
  // Set even when no slot was free: the company has bought, and its haggling is over.
  s.costPerRuf(co) = s.rufPrice[k];
}

void pickUpRuf(Game& g, int slot) {
  State& s = g.s;
  const int co = s.co;
  g.m.speaker.soundTone(2000, 1.0f);
  g.m.screen.putImage(s.rufX[slot], s.rufY[slot], s.rufSprite);
  s.rufX[slot] = 0;
  s.rufY[slot] = 0;
  s.rufsHeld(co) = static_cast<Int>(s.rufsHeld(co) + 1);
  // Every Ruf counts at the quality of the latest purchase, wherever it was bought.
  const Real q = s.quality[co];
  s.quality[co] = (59.0f * q + static_cast<Real>(s.rufQuality[co])) / 60.0f;
  stockMark(g, co, s.rufsHeld(co), 0, s.rufQuality[co]);
}

void haggle(Game& g) {
  State& s = g.s;
  const int co = s.co;
  const int k = s.itemIndex;
  g.m.speaker.soundTone(800, 1.0f);
  s.rufPrice[k] = static_cast<Int>(s.rufPrice[k] - 1);
  const Int n = roundToInt(0.5f * static_cast<Real>(s.rufPrice[k]) + 5.0f);
  // The draw is made even when the price has reached 0 and the seller closes anyway.
  const bool sellerQuits = FNR(g, n) == 2;
  if (sellerQuits || s.rufPrice[k] == 0) {
    s.sellerOf[co] = 0;
    s.rufPrice[k] = 0;
  }
  // A company that has walked away is let go, and the seller prices afresh, a dollar
  // dearer for every later price of the week.
  if (s.pieceY[co] < kDockedY) {
    s.sellerOf[co] = 0;
    priceSeller(g);
    s.rufSurcharge = static_cast<Int>(s.rufSurcharge + 1);
  }
  showRufPrice(g);
}

Real rufBasePrice(Int quality) { return power(static_cast<Real>(quality), 3.1f); }

void priceSeller(Game& g) {
  State& s = g.s;
  const int k = s.itemIndex;
  const Real base = rufBasePrice(s.rufSellerQuality[k]);
  const Real asked = base + static_cast<Real>(FNR(g, 9)) + static_cast<Real>(s.rufSurcharge);
  s.rufPrice[k] = roundToInt(asked);
  showRufPrice(g);
}

void priceAllSellers(Game& g) {
  for (int k = 1; k <= 6; ++k) {
    g.s.itemIndex = static_cast<Int>(k);
    priceSeller(g);
  }
}

}  // namespace zf
