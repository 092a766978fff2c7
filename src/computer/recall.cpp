// What the player remembers filled into the view: the figures a picture hides now, its
// estimates of what no screen shows as a figure, and the sellers' qualities it has learned.
#include <algorithm>

#include "computer/view.h"

namespace zf::computer {

namespace {

// A seller's quality from the lowest new price it has asked: quality q asks q ^ 3.1 plus 1..9
// (and any surcharge), so the bands lie at 2..10, 10..18 and 31..39.
int qualityOfPrice(int price) {
  if (price <= 0) {
    return 0;
  }
  return price <= 9 ? 1 : (price <= 27 ? 2 : 3);
}

}  // namespace

void recall(View& v, const Recollection& seen) {
  v.seen = seen;
  recallFigures(v, seen);
  recallSellers(v, seen);
}

void recallFigures(View& v, const Recollection& seen) {
  // What a picture hides now is what it showed when last seen.
  if (v.phase == Phase::kField) {
    // The prices were set in the price entry, where both stand alone on the screen; on the
    // field a buyer walks over them and last week's digits may stand beside them.
    v.price = seen.price > 0 ? seen.price : v.price;
    v.otherPrice = seen.otherPrice > 0 ? seen.otherPrice : v.otherPrice;
    v.paintPrice = v.weekParity >= 0 ? v.paintPrice : seen.paintPrice;
    v.weekParity = v.weekParity >= 0 ? v.weekParity : std::max(0, seen.weekParity);
    v.auctioneerX = v.weekParity == 0 ? 30 : 206;
  }
  v.quality = seen.quality;
  v.otherRating = seen.otherRating;
  v.paint = seen.paint;
  v.weekTicks = seen.weekTicks;
  v.fewBuyers = seen.fewBuyers;
  v.launchPressed = seen.launchPressed;
  v.boundSeller = seen.boundSeller;
  v.costPerRuf = seen.costPerRuf;
  v.highBidder = seen.highBidder;
  // Between the weeks the figures of the field are those it saw last there.
  if (v.phase == Phase::kWhatIf) {
    v.stock = seen.stock;
    v.otherStock = seen.otherStock;
    v.rufsHeld = seen.rufsHeld;
  }
  if (v.phase == Phase::kWhatIf || v.phase == Phase::kPriceEntry) {
    v.cash = seen.cash;
  }
}

void recallSellers(View& v, const Recollection& seen) {
  for (int k = 1; k <= 6; ++k) {
    int q = seen.sellerQuality[static_cast<std::size_t>(k)];
    if (q == 0) {
      q = qualityOfPrice(seen.lowestOpening[static_cast<std::size_t>(k)]);
    }
    if (q == 0) {
      q = std::max(1, qualityOfPrice(v.sellerPrice[k]));
    }
    v.sellerQuality[k] = q;
  }
}

}  // namespace zf::computer
