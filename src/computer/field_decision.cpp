// The week on the play field: what the company does next, in the order that matters most.
#include <algorithm>
#include <cstdlib>

#include "computer/field_tasks.h"
#include "computer/keys.h"
#include "computer/steering.h"

namespace zf::computer {

Key decideField(const View& v, const Skill& skill) {
  if (v.own.y == kDockedY) {
    return stallKey(v, skill);
  }
  if (Task t = auctionTask(v, skill); t.wanted) {
    return t.key;
  }
  if (Task t = fetchTask(v); t.wanted) {
    return t.key;
  }
  if (Task t = conveyorTask(v, skill); t.wanted) {
    return t.key;
  }
  if (Task t = paintTask(v, skill); t.wanted) {
    return t.key;
  }
  if (Task t = predictionTask(v, skill); t.wanted) {
    return t.key;
  }
  if (Task t = buyTask(v, skill); t.wanted) {
    return t.key;
  }
  if (Task t = advertiseTask(v, skill); t.wanted) {
    return t.key;
  }
  // Nothing to do: wait where the next auction will be, out of the others' way.
  return steerTo(v, bidPlace(v), false);
}

}  // namespace zf::computer
