// The launch offer: the button, when the shield is good enough and the company is not in debt.
#include "computer/decisions.h"
#include "computer/exact_power.h"
#include "computer/keys.h"

namespace zf::computer {

double launchSurvival(int barePixels, int pixels) {
  if (barePixels <= 0 || pixels <= 0) {
    return 1.0;
  }
  // The climb tests 118 random points of the shield; a bare one fails it one time in nine.
  const double bare = static_cast<double>(barePixels) / pixels;
  return wholePower(1.0 - bare / 9.0, 118);
}

Key decideLaunch(const View& v, const Skill& skill) {
  if (v.launchPressed || v.cash < 0 || v.seen.barePixels < 0) {
    return {};
  }
  if (launchSurvival(v.seen.barePixels, v.seen.shieldPixels) >= skill.launchChance) {
    return keysOf(v.company).plunger;
  }
  return {};
}

}  // namespace zf::computer
