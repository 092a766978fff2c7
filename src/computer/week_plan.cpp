// The coming week as the company means to play it, for its prediction in the WHAT IF machine:
// its price, the buyers that will take it, the Rufs it will buy to keep its stock, their cost.
#include <algorithm>
#include <cmath>

#include "computer/decisions.h"

namespace zf::computer {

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
  return plan;
}

}  // namespace zf::computer
