// The computer player's decisions between the weeks and at the menus, on small views: the
// menu, the WHAT IF machine, the price and the launch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "computer/decisions.h"
#include "computer/field_tasks.h"
#include "support/computer_views.h"

namespace zf::computer {
namespace {

using namespace test;

TEST(ComputerDecisions, TheMenuAndTheLevelAreAnsweredOnlyWhenAsked) {
  View menu;
  menu.phase = Phase::kMenu;
  View levels;
  levels.phase = Phase::kLevelChoice;
  EXPECT_EQ(keyName(decide(menu, skillOf(kNormal), true, 2)), "p");
  EXPECT_EQ(keyName(decide(levels, skillOf(kNormal), true, 2)), "2");
  EXPECT_EQ(keyName(decide(levels, skillOf(kNormal), true, 9)), "3");
  EXPECT_EQ(keyName(decide(menu, skillOf(kNormal), false, 1)), "none");
  EXPECT_EQ(keyName(decide(levels, skillOf(kNormal), false, 1)), "none");
  View nothing;
  EXPECT_EQ(keyName(decide(nothing, skillOf(kHard), true, 1)), "none");
}

TEST(ComputerDecisions, TheMachineGetsTheComingPriceThenTheCompanyLeaves) {
  View m;
  m.phase = Phase::kWhatIf;
  m.company = 2;
  m.quality = 2.0f;
  m.otherStock = 0;
  m.weekTicks = 12500;  // a week shorter by 250 passes: a buyer fewer
  m.figures = {0, 40, 20, 20, 14, 0};
  m.seen.weekEnded = {true, 40, 20, 20, 14, 0};
  const int target = plannedPrice(m, skillOf(kNormal));
  ASSERT_NE(target, 40);
  View left = m;
  left.leftMachine = true;
  View onRow1 = m;
  onRow1.selectedRow = 1;
  View onRow3 = m;
  onRow3.selectedRow = 3;
  View priced = onRow1;
  priced.figures[1] = target;
  const WeekPlan plan = planWeek(m, skillOf(kHard));
  ASSERT_EQ(plan.price, target);
  ASSERT_NE(plan.units, 20);
  View planned = priced;
  planned.figures = {0, plan.price, plan.units, plan.rufs, plan.costPerRuf, plan.advertising};
  View plannedOnRow3 = planned;
  plannedOnRow3.selectedRow = 3;
  plannedOnRow3.figures[3] = plan.rufs + 2;
  expectCases({
      {"gone from the machine: nothing", kNormal, left, {}},
      {"no row shows yet: down, which shows it", kNormal, m, '2'},
      {"row 3 selected: up toward the price", kNormal, onRow3, '8'},
      {"on the price row: toward the coming price", kNormal, onRow1, target > 40 ? '6' : '4'},
      {"price set: normal leaves", kNormal, priced, '5'},
      {"easy leaves at once", kEasy, m, '5'},
      {"price set: hard goes on to the units", kHard, priced, '2'},
      {"two Rufs more than it means to buy: down by one", kHard, plannedOnRow3, '4'},
      {"the whole week as it means to play it: hard leaves", kHard, planned, '5'},
  });
}

TEST(ComputerDecisions, ThePredictionIsTheWeekItMeansToPlay) {
  View m;
  m.phase = Phase::kWhatIf;
  m.company = 1;
  m.quality = 2.0f;
  m.cash = 1000;
  m.weekTicks = 12500;  // 16 buyers
  // The plan of the week as it reckons it; hard's own prediction follows below.
  Skill hard = skillOf(kHard);
  hard.playsToPrediction = false;
  // A first week: its reckoning of the buyers alone.
  const WeekPlan alone = planWeek(m, hard);
  const int units = static_cast<int>(std::lround(16 * saleShare(m, alone.price)));
  EXPECT_EQ(alone.units, units);
  EXPECT_EQ(alone.rufs, 5 * ((hard.stockGoal + units + 4) / 5)) << "its stock goal and the sales";
  EXPECT_EQ(alone.costPerRuf, 14) << "a Ruf's price before it knows one";
  View stocked = m;
  stocked.stock = 40;
  EXPECT_EQ(planWeek(stocked, hard).rufs, units > 10 ? 5 * ((units - 10 + 4) / 5) : 0);
  View poor = m;
  poor.cash = 100;  // 10 to spare, and half of what the week's sales bring in
  const WeekPlan poorPlan = planWeek(poor, hard);
  EXPECT_LE(poorPlan.rufs * poorPlan.costPerRuf, 10 + poorPlan.price * units / 2);
  EXPECT_LT(poorPlan.rufs, alone.rufs);
  EXPECT_EQ(poorPlan.units, std::min(units, poorPlan.rufs)) << "no more than it can make";
  View holiday = m;
  holiday.fewBuyers = true;
  EXPECT_EQ(planWeek(holiday, hard).units,
            static_cast<int>(std::lround(10 * saleShare(m, alone.price))));

  // With a week behind it, what it sold and bought then counts as much as its reckoning.
  for (const int lastUnits : {4, 30}) {
    View known = m;
    known.seen.weekEnded = {true, 40, lastUnits, 10, 31, 3};
    const WeekPlan plan = planWeek(known, hard);
    EXPECT_GE(plan.units, std::min(units, lastUnits)) << lastUnits;
    EXPECT_LE(plan.units, std::max(units, lastUnits)) << lastUnits;
    EXPECT_NE(plan.units, units) << "last week's sales moved it";
    EXPECT_LT(plan.rufs, planWeek(m, hard).rufs + 5) << "last week's ten Rufs pull it down";
    EXPECT_EQ(plan.rufs % 5, 0);
    EXPECT_EQ(plan.costPerRuf, 31) << "last week's price of a Ruf";
    EXPECT_EQ(plan.advertising, 3);
  }

  // Hard plays to its prediction, which can spend a surplus but not make up a shortfall: it
  // predicts the sales of a slow week, and leaves out the Rufs its sales do not need until
  // its profit is one an award goes to.
  const Skill player = skillOf(kHard);
  const auto profitOf = [](const WeekPlan& p) {
    return p.price * p.units - p.rufs * p.costPerRuf - p.advertising;
  };
  for (const int stock : {0, 10, 40}) {
    View week = m;
    week.stock = stock;
    const WeekPlan reckoned = planWeek(week, hard);
    const WeekPlan played = planWeek(week, player);
    EXPECT_EQ(played.units, reckoned.units * 9 / 10) << stock;
    EXPECT_LE(played.rufs, reckoned.rufs) << stock;
    EXPECT_TRUE(profitOf(played) >= 90 || played.rufs == 0 ||
                stock + played.rufs - 5 < played.units)
        << "Rufs left out only while the profit is short of an award: " << stock;
    if (played.rufs < reckoned.rufs) {
      EXPECT_LT(profitOf(played) - 5 * played.costPerRuf, 90) << "five more would not do";
    }
  }
}

TEST(ComputerDecisions, ThePriceFollowsQualityAndTheOtherStore) {
  View v;
  v.company = 1;
  v.quality = 2.0f;
  v.otherStock = 0;
  v.seen.weekEnded = {true, 40, 20, 20, 14, 0};
  // Alone in the market at value 50, it asks just below what every buyer pays.
  const int alone = plannedPrice(v, skillOf(kHard));
  EXPECT_GE(alone, 40);
  EXPECT_LE(alone, 50);
  v.quality = 3.0f;
  EXPECT_GT(plannedPrice(v, skillOf(kHard)), alone + 25) << "quality 3 is worth 85";
  v.quality = 2.0f;
  v.otherStock = 20;
  v.otherRating = 3;
  v.seen.otherFieldPrice = 30;
  EXPECT_LT(plannedPrice(v, skillOf(kHard)), alone) << "a cheaper rival with stock";
  EXPECT_GE(plannedPrice(v, skillOf(kHard)), 17) << "never at a loss on the Rufs";
  EXPECT_EQ(plannedPrice(v, skillOf(kEasy)), 42) << "easy: a plain markup on the value";

  View entry;
  entry.phase = Phase::kPriceEntry;
  entry.company = 2;
  entry.quality = 2.0f;
  entry.price = 30;
  entry.seen.weekEnded = v.seen.weekEnded;
  EXPECT_EQ(keyName(decide(entry, skillOf(kNormal), false, 1)), "6");
  entry.price = 90;
  EXPECT_EQ(keyName(decide(entry, skillOf(kNormal), false, 1)), "4");
  entry.price = plannedPrice(entry, skillOf(kNormal));
  EXPECT_EQ(keyName(decide(entry, skillOf(kNormal), false, 1)), "none");
}

TEST(ComputerDecisions, ItLaunchesAPaintedShieldWhenNotInDebt) {
  View offer;
  offer.phase = Phase::kLaunchOffer;
  offer.company = 1;
  offer.cash = 10;
  offer.seen.barePixels = 5;
  View debt = offer;
  debt.cash = -1;
  View pressed = offer;
  pressed.launchPressed = true;
  View patchy = offer;
  patchy.seen.barePixels = 150;  // survives 30 times in 100
  View patchier = offer;
  patchier.seen.barePixels = 230;  // survives 15.5 times in 100
  View unseen = offer;
  unseen.seen.barePixels = -1;
  expectCases({
      {"painted, cash 10: the button", kEasy, offer, 's'},
      {"in debt: no press, it would not count", kHard, debt, {}},
      {"pressed already", kHard, pressed, {}},
      {"a patchy shield: normal waits", kNormal, patchy, {}},
      {"easy takes the chance", kEasy, patchy, 's'},
      {"a patchier one: easy waits", kEasy, patchier, {}},
      {"hard takes even that chance", kHard, patchier, 's'},
      {"never seen its shield: no launch", kHard, unseen, {}},
  });
  EXPECT_DOUBLE_EQ(launchSurvival(0, 1632), 1.0);
  EXPECT_NEAR(launchSurvival(1632, 1632), std::pow(8.0 / 9.0, 118.0), 1e-12);
}

}  // namespace
}  // namespace zf::computer
