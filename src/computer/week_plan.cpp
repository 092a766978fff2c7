// The coming week as the company means to play it, for its prediction in the WHAT IF machine:
// its price, the buyers that will take it, the Rufs it will buy to keep its stock, their cost.
#include <algorithm>
#include <cmath>

#include "computer/field_tasks.h"
#include "computer/steering.h"

namespace zf::computer {
namespace {

constexpr int kAimAbove = 10;       // dollars above its prediction it aims at
constexpr int kLeastAwarded = 25;   // the least profit that wins an award
constexpr int kLateBuyers = 4;      // buyers to come when it starts to trim its profit
constexpr int kSlowWeekSales = 90;  // the share of its reckoned sales a slow week brings
constexpr int kAwardPlan = 90;      // the profit it plans for, where its sales allow

}  // namespace

WeekPlan planWeek(const View& v, const Skill& skill) {
  WeekPlan plan;
  plan.price = plannedPrice(v, skill);
  // The newspaper's holiday brings 6 to 15 buyers.
  const int buyers =
      v.fewBuyers ? std::min(10, buyersInWeek(v.weekTicks)) : buyersInWeek(v.weekTicks);
  int wanted = static_cast<int>(std::lround(buyers * saleShare(v, plan.price)));
  const WeekFigures& last = v.seen.weekEnded;
  if (last.known && !v.fewBuyers) {
    // The buyers it had last week are as good a guide as the reckoning: halfway between.
    wanted = (wanted + last.units + 1) / 2;
  }
  // It buys five at a time while its Synannas and Rufs in hand stay under its goal.
  const int inHand = v.stock + std::max(0, v.seen.rufsHeld);
  const int toBuy = std::max(0, skill.stockGoal + wanted - inHand);
  plan.costPerRuf = rufCost(v);
  // Cash grows as it sells: half the week's takings are there to buy with.
  const int spare = std::max(0, v.cash - 90 + plan.price * wanted / 2);
  const int affordable = plan.costPerRuf > 0 ? spare / plan.costPerRuf : 0;
  plan.rufs = std::min(5 * ((toBuy + 4) / 5), 5 * (affordable / 5));
  if (last.known) {
    // What it managed to buy and fetch last week tells as much: halfway, in fives.
    plan.rufs = 5 * ((plan.rufs + last.rufs + 5) / 10);
  }
  plan.units = std::min(wanted, inHand + plan.rufs);
  plan.advertising = v.seen.weekEnded.known ? v.seen.weekEnded.advertising : 0;
  if (skill.playsToPrediction) {
    // It plays to its prediction, and can spend what the week brings beyond it (on Rufs for
    // the next week, on advertising) but make up nothing it falls short: it predicts the
    // sales of a slow week.
    plan.units = plan.units * kSlowWeekSales / 100;
    // A week that can win the award: Rufs its sales do not need this week wait for the next
    // until the profit it predicts is one an award goes to.
    const auto profit = [&plan]() {
      return plan.price * plan.units - plan.rufs * plan.costPerRuf - plan.advertising;
    };
    while (plan.rufs >= 5 && profit() < kAwardPlan && inHand + plan.rufs - 5 >= plan.units) {
      plan.rufs -= 5;
    }
  }
  return plan;
}

}  // namespace zf::computer

// Playing the week to its prediction: the profit it counts, the buyers to come, and the
// advertising that spends what the week would bring beyond the prediction.
namespace zf::computer {

int profitAim(const View& v) {
  const int aim = v.seen.prediction + kAimAbove;
  return v.seen.prediction + 100 >= kLeastAwarded + kAimAbove
             ? std::max(aim, kLeastAwarded + kAimAbove)
             : aim;
}

int profitSoFar(const View& v) {
  return v.price * v.seen.unitsThisWeek - v.seen.rufsThisWeek * v.costPerRuf - v.seen.adsThisWeek;
}

int buyersToCome(const View& v) {
  if (v.weekTicks <= 0) {
    return -1;
  }
  const int elapsed = std::max(0, v.weekTicks - v.passesLeft);
  int toCome = buyersInWeek(v.weekTicks) - buyersInWeek(elapsed);
  if (v.fewBuyers) {
    // The holiday brings 6 to 15 buyers in all.
    toCome = std::min(toCome, std::max(0, 10 - buyersInWeek(elapsed)));
  }
  return std::max(0, toCome);
}

int expectedProfit(const View& v, const Skill& skill) {
  (void)skill;
  const int toCome = std::max(0, buyersToCome(v));
  const int gone = std::max(1, buyersInWeek(std::max(0, v.weekTicks - v.passesLeft)));
  // The share it had of this week's buyers so far, steadied by its reckoning.
  const double share = (v.seen.unitsThisWeek + 3 * saleShare(v, v.price)) / (gone + 3);
  const int sales = std::min(v.stock + v.rufsHeld, static_cast<int>(std::lround(toCome * share)));
  return profitSoFar(v) + v.price * sales;
}

Task predictionTask(const View& v, const Skill& skill) {
  if (!skill.playsToPrediction || v.weekTicks <= 0 || v.price <= 0 || v.cash < 1) {
    return {};
  }
  const int toCome = buyersToCome(v);
  if (toCome > kLateBuyers || expectedProfit(v, skill) - profitAim(v) <= kAimAbove) {
    return {};
  }
  // A press while a buyer walks to the middle would only win it over: wait for it to pass.
  const bool swaysBuyer = v.buyerWalking && v.buyerX < 160;
  return {true, steerTo(v, advertisingPlace(v), !swaysBuyer)};
}

}  // namespace zf::computer
