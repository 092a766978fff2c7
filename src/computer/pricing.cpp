// The selling price: what the buyers will pay for both stores' Synannas, less a margin that
// earns the most over the whims of the buyers.
#include <algorithm>
#include <cmath>

#include "computer/decisions.h"

namespace zf::computer {
namespace {

// The quality a store's survey rating stands for, in the middle of its band.
float qualityOfRating(int rating) {
  static constexpr float kMiddle[6] = {2.0f, 1.4f, 1.6f, 1.95f, 2.35f, 2.7f};
  return kMiddle[std::clamp(rating, 1, 5)];
}

// The share of buyers that buy from this company at price p: every pair of whims (-5..+6
// each), the other store's offer as it stands; equal offers go to company 1.
double shareAt(int p, int value, int company, bool otherSells, int otherOffer) {
  int sales = 0;
  for (int w1 = -5; w1 <= 6; ++w1) {
    const int deal = value - p + w1;
    if (deal <= 0) {
      continue;
    }
    if (!otherSells) {
      sales += 12;  // a store with nothing to sell offers nothing
      continue;
    }
    // The other's whims w2 it beats: those with otherOffer + w2 at most deal (below it for
    // company 2), counted at once.
    const int highest = company == 1 ? deal - otherOffer : deal - otherOffer - 1;
    sales += std::clamp(highest + 6, 0, 12);
  }
  return sales / 144.0;
}

}  // namespace

int valueOfQuality(float q) {
  float v = 0;
  if (q < 1) {
    v = 25 * q;
  } else if (q < 2) {
    v = 25 + 25 * (q - 1);
  } else {
    v = 50 + 35 * (q - 2);
  }
  return static_cast<int>(std::lround(v));
}

namespace {

// The other store's offer to a buyer before its whim: the value of its rated quality less
// its price (in the price entry as it stands; in the machine the price of the week gone by,
// not the one it is trying out there).
int otherOfferOf(const View& v) {
  const int otherPrice = v.phase == Phase::kPriceEntry || v.seen.otherFieldPrice <= 0
                             ? v.otherPrice
                             : v.seen.otherFieldPrice;
  return valueOfQuality(qualityOfRating(v.otherRating)) - otherPrice;
}

}  // namespace

int rufCost(const View& v) {
  if (v.costPerRuf > 0) {
    return v.costPerRuf;
  }
  return v.seen.weekEnded.costPerRuf > 0 ? v.seen.weekEnded.costPerRuf : 14;
}

double saleShare(const View& v, int price) {
  return shareAt(price, valueOfQuality(v.quality), v.company, v.otherStock > 0, otherOfferOf(v));
}

int plannedPrice(const View& v, const Skill& skill) {
  const int value = valueOfQuality(v.quality);
  if (!skill.optimisesPrice) {
    return std::max(1, value - 8);
  }
  const int cost = rufCost(v);
  const int otherOffer = otherOfferOf(v);
  const bool otherSells = v.otherStock > 0;
  int best = std::max(1, value - 6);
  double bestGain = -1e9;
  for (int p = cost + 3; p <= value + 6; ++p) {
    const double gain = (p - cost) * shareAt(p, value, v.company, otherSells, otherOffer);
    if (gain > bestGain + 1e-9) {
      bestGain = gain;
      best = p;
    }
  }
  return best;
}

}  // namespace zf::computer
