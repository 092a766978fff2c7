// Between the weeks: the WHAT IF machine (a real prediction, then leave) and the price entry.
#include <algorithm>
#include <cmath>

#include "computer/decisions.h"
#include "computer/keys.h"

namespace zf::computer {
namespace {

// The key that brings row `row` of the machine to `target`, or none when it is there.
Key towardRow(const View& v, int row, int target) {
  const CompanyKeys keys = keysOf(v.company);
  if (v.figures[row] == target) {
    return {};
  }
  if (v.selectedRow == 0) {
    return keys.down;  // shows where the selection stands
  }
  if (v.selectedRow != row) {
    return v.selectedRow < row ? keys.down : keys.up;
  }
  return v.figures[row] < target ? keys.right : keys.left;
}

}  // namespace

Key decideWhatIf(const View& v, const Skill& skill) {
  if (v.leftMachine) {
    return {};
  }
  if (skill.setsPriceInMachine) {
    // The figures of the week it means to play, row by row, top to bottom: the last profit
    // shown is its prediction.
    const WeekPlan plan = planWeek(v, skill);
    const int rows = skill.predictsUnits ? 5 : 1;
    const int targets[6] = {0,         plan.price,      plan.units,
                            plan.rufs, plan.costPerRuf, plan.advertising};
    for (int row = 1; row <= rows; ++row) {
      if (Key k = towardRow(v, row, targets[row]); k) {
        return k;
      }
    }
  }
  return keysOf(v.company).plunger;
}

Key decidePriceEntry(const View& v, const Skill& skill) {
  // The price it keyed into the machine is the one its prediction was made with.
  const int target = skill.setsPriceInMachine && v.seen.plannedPrice > 0 ? v.seen.plannedPrice
                                                                         : plannedPrice(v, skill);
  if (v.price == target) {
    return {};
  }
  const bool raise = v.price < target;
  if (v.company == 1) {
    return raise ? 'd' : 'a';
  }
  return raise ? '6' : '4';
}

}  // namespace zf::computer
