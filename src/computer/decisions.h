// The computer player's decisions: from a view (and its level's skill) to the key it would
// type now, or none. They read nothing but the view, and give the same key for the same view.
#pragma once

#include <optional>

#include "computer/skill.h"
#include "computer/view.h"

namespace zf::computer {

using Key = std::optional<char>;

// The key for whatever screen the view shows. The menu and the level choice are answered
// only with `answersMenu` (level `menuLevel`).
Key decide(const View& v, const Skill& skill, bool answersMenu, int menuLevel);

// One screen each.
Key decideMenu(const View& v, int menuLevel);
Key decideField(const View& v, const Skill& skill);
Key decideWhatIf(const View& v, const Skill& skill);
Key decidePriceEntry(const View& v, const Skill& skill);
Key decideLaunch(const View& v, const Skill& skill);

// The price the company means to ask in the coming week.
int plannedPrice(const View& v, const Skill& skill);
// The share of the buyers that would buy from the company at `price`, over their whims.
double saleShare(const View& v, int price);
// What a Ruf costs it: this week's price, else last week's.
int rufCost(const View& v);

// The coming week as the company means to play it: the figures its prediction is made of.
struct WeekPlan {
  int price = 0, units = 0, rufs = 0, costPerRuf = 0, advertising = 0;
};
WeekPlan planWeek(const View& v, const Skill& skill);
// The chance that a shield with this many bare pixels out of `pixels` survives its climb.
double launchSurvival(int barePixels, int pixels);
// What a buyer will pay for a Synanna of this quality.
int valueOfQuality(float quality);

}  // namespace zf::computer
