// Between the weeks: the WHAT IF machine (a real prediction, then leave) and the price entry.
#include <algorithm>
#include <cmath>

#include "computer/decisions.h"
#include "computer/keys.h"

namespace zf::computer {
namespace {

// The units the company expects to sell next week: last week's, for next week's buyers.
int expectedUnits(const View& v) {
  const WeekFigures& last = v.seen.weekEnded;
  if (!last.known) {
    return v.figures[2];
  }
  const int buyersBefore = buyersInWeek(std::min(15500, v.weekTicks + 250));
  const int buyersNext = buyersInWeek(v.weekTicks);
  int units = buyersBefore > 0
                  ? static_cast<int>(std::lround(double(last.units) * buyersNext / buyersBefore))
                  : last.units;
  if (v.fewBuyers) {
    units = std::min(units, 10 * units / std::max(1, buyersNext) + 1);
  }
  return std::max(0, units);
}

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
    if (Key k = towardRow(v, 1, plannedPrice(v, skill)); k) {
      return k;
    }
  }
  if (skill.predictsUnits) {
    if (Key k = towardRow(v, 2, expectedUnits(v)); k) {
      return k;
    }
  }
  return keysOf(v.company).plunger;
}

Key decidePriceEntry(const View& v, const Skill& skill) {
  const int target = plannedPrice(v, skill);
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
