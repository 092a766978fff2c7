// The buyers: their walk along the top, their valuation of both offers, the sale.
#include "economy/market.h"

#include "frame/helpers.h"
#include "frame/status.h"
#include "platform/numbers.h"

namespace zf {
namespace {

constexpr Int kStepPixels = 4;
constexpr Int kSaleX = 160;
constexpr Int kExitX = 304;

}  // namespace

Int valueOfQuality(Game& g, Real quality) {
  State& s = g.s;
  const Real v1 = static_cast<Real>(s.qualityValue[1]);
  Real worth;
  if (quality < 1.0f) {
    // Below quality 1 the worth falls straight to nothing at quality 0.
    worth = v1 * quality;
  } else if (quality < 2.0f) {
    worth = v1 + static_cast<Real>(s.qualityValue[2] - s.qualityValue[1]) * (quality - 1.0f);
  } else {
    worth = static_cast<Real>(s.qualityValue[2]) +
            static_cast<Real>(s.qualityValue[3] - s.qualityValue[2]) * (quality - 2.0f);
  }
  s.dealValue = roundToInt(worth);
  return s.dealValue;
}

void startBuyer(Game& g) {
  State& s = g.s;
  s.buyerActive = 1;
  s.buyerCount = static_cast<Int>(s.buyerCount + 1);
  // Every attempt counts, so a week whose quota is used up only counts on in silence.
  if (s.buyerCount > s.buyersPerWeek) {
    s.buyerActive = 0;
    return;
  }
  g.m.screen.putImage(0, 0, s.buyerWalk0);
  g.m.speaker.soundTone(800, 1.0f);
  g.m.speaker.soundTone(900, 1.0f);
  // The buyer sizes up both stores once, as it arrives; the whim is drawn for company 1
  // first.
  for (int co = 1; co <= 2; ++co) {
    s.co = static_cast<Int>(co);
    s.dealQuality = s.quality[co];
    s.dealValue = valueOfQuality(g, s.dealQuality);
    s.buyerDeal[co] = static_cast<Int>(s.dealValue - s.price(co));
    s.buyerDeal[co] = static_cast<Int>(FNR(g, 12) + s.buyerDeal[co] - 6);
  }
  if (s.stock(1) <= 0) {
    s.buyerDeal[1] = 0;
  }
  if (s.stock(2) <= 0) {
    s.buyerDeal[2] = 0;
  }
}

void stepBuyer(Game& g) {
  State& s = g.s;
  // With nobody walking the step is only a pause, and the host's pace of the loop keeps
  // the passes even: nothing to do here.
  if (s.buyerActive == 0) {
    return;
  }
  s.buyerStep = static_cast<Int>(s.buyerStep + 1);
  s.buyerX = static_cast<Int>(s.buyerX + kStepPixels);
  drawBuyerFrame(g, intMod(static_cast<Int>(s.buyerStep - 1), 7) + 1);
  s.buyerOldX = s.buyerX;
  if (s.buyerX == kSaleX) {
    completeSale(g);
  }
  if (s.buyerX == kExitX) {
    g.m.screen.putImage(s.buyerOldX, 0, s.buyerWalk6);
    s.buyerActive = 0;
    s.buyerX = 0;
    s.buyerOldX = 0;
    s.buyerStep = 0;
  }
}

void drawBuyerFrame(Game& g, int frame) {
  State& s = g.s;
  // Frame 7 comes back to the first image, buyerWalk0. The last frame is put away and the
  // next put in one go over the screen's words.
  g.m.screen.putImagesXor(s.buyerOldX, 0, s.buyerWalk(frame - 1), s.buyerX, 0, s.buyerWalk(frame));
}

void chooseSeller(Game& g) {
  State& s = g.s;
  // Equal deals go to company 1.
  s.saleCompany = s.buyerDeal[1] < s.buyerDeal[2] ? 2 : 1;
  // The buyer wants that store or none: it never falls back on the other.
  if (s.buyerDeal[s.saleCompany] <= 0 || s.stock(s.saleCompany) <= 0) {
    s.saleCompany = 0;
  }
}

void completeSale(Game& g) {
  State& s = g.s;
  chooseSeller(g);
  s.co = s.saleCompany;
  if (s.co == 0) {
    return;
  }
  const int co = s.co;
  s.unitsSold(co) = static_cast<Int>(s.unitsSold(co) + 1);
  g.m.speaker.playMusic("l60n50n60");
  s.saleLineColor = 3;
  drawSaleLines(g, co, 3);
  // The mark goes with the count before the sale: it is the top one of the grid.
  stockMark(g, co, s.stock(co), 71, 4);
  s.stock(co) = static_cast<Int>(s.stock(co) - 1);
  s.cash(co) = static_cast<Int>(s.cash(co) + s.price(co));
  showCash(g, co);
  s.saleLineColor = 0;
  drawSaleLines(g, co, 0);
}

void drawSaleLines(Game& g, int co, int colour) {
  const int x = g.s.storeLineX[co];
  g.m.screen.drawLine(x, 40, 164, 25, colour);
  g.m.screen.drawLine(x, 40, 161, 25, colour);
}

}  // namespace zf
