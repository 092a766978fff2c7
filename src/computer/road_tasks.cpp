// The road of a Synanna: choosing a seller, haggling in the stall, fetching the Rufs, the
// conveyor, and advertising to a walking buyer.
#include <algorithm>
#include <cstdlib>

#include "computer/field_tasks.h"
#include "computer/keys.h"
#include "computer/steering.h"

namespace zf::computer {
namespace {

// A seller's lowest new price for its quality: the price worth not haggling below.
int cheapestPrice(int quality) {
  static constexpr int kLowest[4] = {0, 2, 10, 31};
  return kLowest[std::clamp(quality, 1, 3)];
}

// Cash kept back from Rufs: for the paint, and so that no launch week ends in debt; a poor
// company keeps back less, since Rufs are what earn it more.
int reserve(const View& v) {
  const int wanted = paintNeeded(v) > 0 ? 90 : 10;
  return std::min(wanted, std::max(10, v.cash / 4));
}

// Five Rufs at seller k leave the company `keep` dollars.
bool canPayFive(const View& v, int k, int keep) { return v.cash - keep >= 5 * v.sellerPrice[k]; }

Task task(Key key) { return {true, key}; }

constexpr int kFewInHand = 3;         // Synannas and Rufs in hand below which it buys anyway
constexpr int kBelowPrediction = 30;  // how far its Rufs may take its profit below its aim

// Five Rufs at this price would take the week's profit below the profit it plays to.
bool belowPrediction(const View& v, const Skill& skill, int price) {
  return expectedProfit(v, skill) - 5 * price < profitAim(v) - kBelowPrediction;
}

}  // namespace

Key stallKey(const View& v, const Skill& skill) {
  const CompanyKeys keys = keysOf(v.company);
  const int seller = v.boundSeller;
  const int price = seller > 0 ? v.sellerPrice[seller] : 0;
  if (seller == 0 || price == 0) {
    return keys.up;  // the seller has shut: out of the stall
  }
  if (v.costPerRuf != 0) {
    return keys.plunger;  // bought here before: the price stays as it was
  }
  const bool lowEnough = price <= cheapestPrice(v.sellerQuality[seller]) ||
                         price <= v.seen.dockPrice - skill.waitDrops;
  // Late in the week the time is worth more than the dollars.
  if (lowEnough || v.passesLeft < 5000 || v.cash < 5 * price) {
    return keys.plunger;
  }
  return {};
}

Task fetchTask(const View& v) {
  if (v.rufs.empty()) {
    return {};
  }
  const RufView* nearest = nullptr;
  int best = 0;
  for (const RufView& r : v.rufs) {
    const int d = std::abs(r.x - 3 - v.own.x) + std::abs(r.y - 6 - v.own.y);
    if (nearest == nullptr || d < best) {
      nearest = &r;
      best = d;
    }
  }
  return task(steerTo(v, rufPlace(*nearest), true));
}

Task conveyorTask(const View& v, const Skill& skill) {
  if (v.rufsHeld <= 0 || v.conveyorOn) {
    return {};
  }
  const bool enough = v.rufsHeld >= 8 || !wantsRufs(v, skill) || v.passesLeft < 6000;
  if (!enough) {
    return {};
  }
  return task(steerTo(v, switchPlace(v), true));
}

namespace {

// The seller it likes best among those it may dock at; with `spare`, only among those whose
// five Rufs leave it its reserve.
int bestSeller(const View& v, const Skill& skill, bool spare, bool cheapest = false) {
  const int keep = spare ? reserve(v) : 0;
  int best = 0;
  int bestScore = 0;
  for (int k = 1; k <= 6; ++k) {
    const int price = v.sellerPrice[k];
    if (price <= 0 || (v.boundSeller != 0 && v.boundSeller != k) ||
        (v.seen.refusedSellers & (1 << k)) != 0 || !canPayFive(v, k, keep)) {
      continue;
    }
    const int distance = std::abs(v.sellerX[k] - v.own.x) + std::abs(120 - v.own.y);
    const int score =
        cheapest ? -price : skill.qualityWorth[v.sellerQuality[k]] - price - distance / 20;
    if (best == 0 || score > bestScore) {
      best = k;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

int chosenSeller(const View& v, const Skill& skill) {
  // Where it can pay and keep its reserve; else wherever it can pay at all.
  int k = bestSeller(v, skill, true);
  k = k != 0 ? k : bestSeller(v, skill, false);
  // Rufs it likes that would take the week below its prediction: the cheapest, if they
  // keep the week to it.
  if (k != 0 && skill.playsToPrediction && v.costPerRuf == 0 &&
      belowPrediction(v, skill, v.sellerPrice[k])) {
    const int cheap = bestSeller(v, skill, false, true);
    k = cheap != 0 && !belowPrediction(v, skill, v.sellerPrice[cheap]) ? cheap : k;
  }
  return k;
}

namespace {

// What its next five Rufs cost apiece: its price this week, or the seller's it would choose.
int rufCostAt(const View& v, const Skill& skill) {
  if (v.costPerRuf > 0) {
    return v.costPerRuf;
  }
  const int k = chosenSeller(v, skill);
  return k > 0 ? v.sellerPrice[k] : rufCost(v);
}

}  // namespace

bool plainlyFull(const View& v, const Skill& skill) {
  return !v.rufs.empty() || v.passesLeft < 3500 || v.stock + v.rufsHeld >= skill.stockGoal;
}

bool wantsRufs(const View& v, const Skill& skill) {
  if (plainlyFull(v, skill)) {
    return false;
  }
  // Five Rufs more that would take the week's profit below its prediction wait for the next
  // week, while it has enough to sell.
  if (skill.playsToPrediction && v.stock + v.rufsHeld >= kFewInHand &&
      belowPrediction(v, skill, rufCostAt(v, skill))) {
    return false;
  }
  return chosenSeller(v, skill) != 0;
}

void dropPlan(Recollection& seen, const View& v, const Skill& skill) {
  if (const int k = chosenSeller(v, skill); k != 0 && k != v.boundSeller) {
    seen.refusedSellers |= 1 << k;
  }
}

Task buyTask(const View& v, const Skill& skill) {
  if (!wantsRufs(v, skill)) {
    return {};
  }
  return task(steerTo(v, stallPlace(v, chosenSeller(v, skill)), true));
}

Task advertiseTask(const View& v, const Skill& skill) {
  const bool pays = v.stock > 0 && v.otherStock > 0 && v.buyerWalking && v.buyerX < 150 &&
                    v.cash > 30 && v.seen.adsThisBuyer < skill.adsPerBuyer;
  if (!pays) {
    return {};
  }
  return task(steerTo(v, advertisingPlace(v), true));
}

}  // namespace zf::computer
