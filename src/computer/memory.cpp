// The player's memory: a count of its own paint, the quality its Rufs give, the sellers'
// qualities, the week's length, the auction's bids, all from what the screens showed.
#include "computer/memory.h"

#include <algorithm>
#include <cstdlib>

#include "computer/steering.h"

namespace zf::computer {
namespace {

constexpr int kShortestWeek = 12000;
constexpr int kWeekUnseen = 1 << 30;  // the week clock before the new week's field shows it

bool atBidSpot(const PieceView& p, int company, int auctioneerX) {
  const int x = auctioneerX + (company == 1 ? 5 : 53);
  return std::abs(p.x - x) <= 8 && std::abs(p.y - 90) <= 8;
}

// Whose bid raised the price: the company standing at its bid spot, its own press deciding
// when both stand there.
int bidderOf(const Recollection& seen, const View& v) {
  const int co = v.company;
  const bool own = atBidSpot(v.own, co, v.auctioneerX);
  const bool other = atBidSpot(v.other, 3 - co, v.auctioneerX);
  if (own && (!other || seen.looksInField - seen.pressedBidAt < 40)) {
    return co;
  }
  return other ? 3 - co : seen.highBidder;
}

void newWeekOnField(Recollection& seen, const View& v) {
  for (int k = 1; k <= 6; ++k) {
    int& lowest = seen.lowestOpening[static_cast<std::size_t>(k)];
    if (v.sellerPrice[k] > 0 && (lowest == 0 || v.sellerPrice[k] < lowest)) {
      lowest = v.sellerPrice[k];
    }
  }
  // The clock's star starts as far from its end as the week is long.
  seen.weekTicks = v.passesLeft;
  seen.weekOpeningPaint = v.paintPrice;
  seen.freshWeek = false;
}

// Its Rufs fetched: each mixes its quality into the store's, one part in sixty, and its mark
// on the grid shows the quality of the seller it came from.
void rufsFetched(Recollection& seen, const View& now, const View& before) {
  int fetched = now.rufsHeld - before.rufsHeld;
  if (before.rufsHeld >= 59 && now.rufs.size() < before.rufs.size()) {
    fetched = static_cast<int>(before.rufs.size() - now.rufs.size());
  }
  if (fetched <= 0 || now.rufs.size() >= before.rufs.size()) {
    return;
  }
  if (now.newestRufMark > 0 && now.rufsHeld < 59) {
    seen.lastRufQuality = now.newestRufMark;
    if (seen.boundSeller > 0) {
      seen.sellerQuality[static_cast<std::size_t>(seen.boundSeller)] = now.newestRufMark;
    }
  }
  for (int i = 0; i < fetched; ++i) {
    seen.quality = (59.0f * seen.quality + static_cast<float>(seen.lastRufQuality)) / 60.0f;
  }
}

void auctionSeen(Recollection& seen, const View& now, const View& before) {
  if (now.auctionOpen && before.auctionOpen && now.paintPrice > before.paintPrice) {
    seen.highBidder = bidderOf(seen, now);
  }
  // Once it creeps, the can goes toward the company whose bid stands.
  if (now.auctionOpen && now.canOffset != 0) {
    seen.highBidder = now.canOffset < 0 ? 1 : 2;
  }
  if (before.auctionOpen && !now.auctionOpen) {
    // The can went to its winner; 150 units of paint when it was ours and our cash paid.
    if (seen.highBidder == now.company && now.cash < before.cash) {
      seen.paint += 150;
    }
    seen.highBidder = 0;
  }
}

void sellersSeen(Recollection& seen, const View& now, const View& before) {
  const bool docked = now.own.y == kDockedY;
  if (const int k = stallOf(now.own, now.company); k > 0 && k != seen.boundSeller) {
    seen.boundSeller = k;  // in a stall: bound to its seller
  }
  if (docked && before.own.y != kDockedY && seen.boundSeller > 0) {
    seen.dockPrice = now.sellerPrice[seen.boundSeller];
  }
  const int b = seen.boundSeller;
  if (b == 0) {
    return;
  }
  if (now.rufs.size() > before.rufs.size() && seen.costPerRuf == 0) {
    seen.costPerRuf = before.sellerPrice[b] > 0 ? before.sellerPrice[b] : now.sellerPrice[b];
  }
  // Not bought yet: a seller that shut, or that asks afresh once the piece has left, lets go.
  if (seen.costPerRuf == 0 &&
      (now.sellerPrice[b] == 0 || (!docked && now.sellerPrice[b] != before.sellerPrice[b]))) {
    seen.boundSeller = 0;
  }
}

// The week's figures as its own doings and its cash line tell them: the field's only income
// is a sale at its price, its only spending Rufs, paint and advertising at $1 a press.
void weekCounted(Recollection& seen, const View& now, const View& before) {
  const int delta = now.cash - before.cash;
  if (delta > 0 && now.price > 0) {
    seen.unitsThisWeek += (delta + now.price / 2) / now.price;
  }
  if (now.rufs.size() > before.rufs.size()) {
    seen.rufsThisWeek += static_cast<int>(now.rufs.size() - before.rufs.size());
  }
  if (delta == -1 && advertisingPlace(now).holds(now.own)) {
    ++seen.adsThisWeek;
  }
}

}  // namespace

bool inPaintZone(const PieceView& p, int company) {
  const int left = 176 * (company - 1);
  return p.x >= left + 34 && p.x <= left + 104 && p.y > 55 && p.y < 80;
}

int stallOf(const PieceView& piece, int company) {
  if (piece.y != kDockedY) {
    return 0;
  }
  const int k = (piece.x - company + 3 - 29) / 48 + 1;
  return k >= 1 && k <= 6 ? k : 0;
}

// A new field: its sellers are free and priced afresh, nothing bought from them yet.
void forgetTheWeek(Recollection& seen) {
  seen.refusedSellers = 0;
  seen.dockPrice = 0;
  seen.boundSeller = 0;
  seen.costPerRuf = 0;
  seen.highBidder = 0;
  seen.freshWeek = true;
  seen.unitsThisWeek = 0;
  seen.rufsThisWeek = 0;
  seen.adsThisWeek = 0;
}

void remember(Recollection& seen, const View& now, const View& before) {
  if (now.phase == Phase::kWhatIf && before.phase != Phase::kWhatIf) {
    // The machine opens with the week just ended; a new week of sellers follows, 250 passes
    // shorter than the last.
    seen.weekEnded = {true,           now.figures[1], now.figures[2],
                      now.figures[3], now.figures[4], now.figures[5]};
    forgetTheWeek(seen);
    seen.plannedPrice = 0;
    seen.plannedRufs = -1;
    seen.passesLeft = kWeekUnseen;  // the next field's clock starts a new week, not an old one
    if (seen.weekTicks > 0) {
      seen.weekTicks = std::max(kShortestWeek, seen.weekTicks - 250);
    }
  }
  // The week clock gone back: a field set up anew (a saved game, a lesson of the tutorial).
  if (now.phase == Phase::kField && now.passesLeft > seen.passesLeft + 200) {
    forgetTheWeek(seen);
    seen.weekTicks = 0;
    // Its paint there is its paint of then: a can's worth, until its shield tells otherwise.
    seen.paint = std::max(seen.paint, 150);
  }
  if (now.phase == Phase::kField) {
    seen.passesLeft = now.passesLeft;
  }
  if (now.phase == Phase::kWhatIf) {
    // The last profit the machine shows it is its prediction for the coming week.
    seen.prediction = now.shownProfit;
    seen.plannedRufs = now.figures[3];
  }
  if (now.newspaper) {
    seen.fewBuyers = (before.newspaper && seen.fewBuyers) || now.holidayNews;
  }
  if (now.surveyOtherRating > 0) {
    seen.otherRating = now.surveyOtherRating;
  }
  if (now.phase == Phase::kLaunchOffer && before.phase != Phase::kLaunchOffer) {
    seen.launchPressed = false;
  }
  if (now.phase == Phase::kPriceEntry) {
    seen.price = now.price > 0 ? now.price : seen.price;
    seen.otherPrice = now.otherPrice > 0 ? now.otherPrice : seen.otherPrice;
    seen.stock = now.stock;
    seen.otherStock = now.otherStock;
    seen.rufsHeld = now.rufsHeld;
  }
  if (now.phase != Phase::kField) {
    return;
  }
  ++seen.looksInField;
  if (seen.freshWeek || seen.weekTicks == 0) {
    newWeekOnField(seen, now);
  }
  if (now.otherPrice > 0) {
    seen.otherFieldPrice = now.otherPrice;
    seen.otherPrice = seen.otherPrice > 0 ? seen.otherPrice : now.otherPrice;
  }
  if (now.price > 0 && seen.price == 0) {
    seen.price = now.price;
  }
  if (now.weekParity >= 0) {
    seen.paintPrice = now.paintPrice;
    seen.weekParity = now.weekParity;
  }
  seen.rufsHeld = now.rufsHeld;
  seen.stock = now.stock;
  seen.otherStock = now.otherStock;
  seen.cash = now.cash;
  if (before.phase != Phase::kField) {
    return;  // the first look of a field: nothing to compare yet
  }
  sellersSeen(seen, now, before);
  rufsFetched(seen, now, before);
  auctionSeen(seen, now, before);
  weekCounted(seen, now, before);
  const bool moved = now.own.x != before.own.x || now.own.y != before.own.y;
  if (moved && seen.paint > 0 && inPaintZone(now.own, now.company)) {
    --seen.paint;  // every step over its own shield paints a dot
  }
}

}  // namespace zf::computer
