// The computer player's decisions on the field, on small views: the stall, the Rufs, the
// conveyor, the sellers, the auction and the painting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "computer/decisions.h"
#include "computer/field_tasks.h"
#include "computer/memory.h"
#include "computer/steering.h"
#include "support/computer_views.h"

namespace zf::computer {
namespace {

using namespace test;

TEST(ComputerFieldDecisions, InTheStallItHagglesBuysOrLeaves) {
  auto docked = [](int co, int seller, int price, int dockPrice) {
    View v = calmField(co);
    v.stock = 0;
    v.boundSeller = seller;
    v.sellerPrice[seller] = price;
    v.seen.dockPrice = dockPrice;
    v.own = {v.sellerX[seller] + co - 3, 163, 0, 0};
    return v;
  };
  View closed = docked(2, 1, 0, 34);
  View boughtBefore = docked(1, 1, 36, 36);
  boughtBefore.costPerRuf = 36;
  View late = docked(1, 1, 36, 36);
  late.passesLeft = 3000;
  View poor = docked(1, 1, 36, 36);
  poor.cash = 100;
  expectCases({
      {"a shut seller: out with the up key", kHard, closed, '8'},
      {"bought here before: buys again", kHard, boughtBefore, 's'},
      {"a fresh price: hard waits for it to fall", kHard, docked(1, 1, 36, 36), {}},
      {"fallen by three: hard buys", kHard, docked(1, 1, 33, 36), 's'},
      {"fallen by one: normal buys", kNormal, docked(2, 6, 35, 36), '5'},
      {"easy buys at once", kEasy, docked(1, 1, 36, 36), 's'},
      {"at the lowest new price of its quality: no more waiting", kHard, docked(1, 1, 31, 31), 's'},
      {"late in the week: buys", kHard, late, 's'},
      {"cannot pay five: buys what it can now", kHard, poor, 's'},
  });
}

TEST(ComputerFieldDecisions, ItFetchesItsRufsAndStartsItsConveyor) {
  View toRuf = calmField(1);
  toRuf.rufs = {{200, 100}};
  View atRuf = toRuf;
  atRuf.own = {195, 92, 1, 0};
  View movingToRuf = toRuf;
  movingToRuf.own.dirX = 1;
  View belowRuf = calmField(2);
  belowRuf.rufs = {{178, 100}};
  belowRuf.own = {172, 104, 0, 0};
  View toSwitch = calmField(1);
  toSwitch.rufsHeld = 10;
  toSwitch.own = {101, 84, 0, 0};
  View atSwitch = toSwitch;
  atSwitch.own = {7, 84, -1, 0};
  View runningAlready = toSwitch;
  runningAlready.conveyorOn = true;
  View fewHeld = calmField(2);
  fewHeld.rufsHeld = 3;
  fewHeld.stock = 0;
  expectCases({
      {"a Ruf to the right: right", kHard, toRuf, 'd'},
      {"already going there: no key", kHard, movingToRuf, {}},
      {"in reach of the Ruf: the plunger", kHard, atRuf, 's'},
      {"in reach by height (within 11): the plunger", kEasy, belowRuf, '5'},
      {"Rufs held, conveyor off: left to the switch", kHard, toSwitch, 'a'},
      {"at the switch: the plunger, which also stops the piece", kNormal, atSwitch, 's'},
      {"the conveyor runs already: off to wait at the bid spot (x 211)", kHard, runningAlready,
       'd'},
  });
  // With three Rufs held and Synannas wanted, it buys more first: off to a seller.
  const Key k = decide(fewHeld, skillOf(kHard), false, 1);
  ASSERT_TRUE(k.has_value());
  EXPECT_NE(*k, '5');
}

TEST(ComputerFieldDecisions, ItChoosesItsSellerByPriceAndQuality) {
  View v = calmField(1);
  v.stock = 0;
  // Hard pays for quality 3 (seller 1), easy takes the cheapest Rufs (seller 2).
  EXPECT_EQ(chosenSeller(v, skillOf(kHard)), 1);
  EXPECT_EQ(chosenSeller(v, skillOf(kEasy)), 2);
  v.seen.refusedSellers = 1 << 1;
  EXPECT_EQ(chosenSeller(v, skillOf(kHard)), 4) << "quality 2 at 12, nearer than seller 6";
  v.boundSeller = 3;
  EXPECT_EQ(chosenSeller(v, skillOf(kHard)), 3) << "bound to a seller, it docks nowhere else";
  v.sellerPrice[3] = 0;
  EXPECT_EQ(chosenSeller(v, skillOf(kHard)), 0);
}

TEST(ComputerFieldDecisions, APlanOfBuyingThatMovesNothingIsDroppedForAnother) {
  const Skill hard = skillOf(kHard);
  View wants = calmField(1);
  wants.stock = 0;  // it wants Rufs, from seller 1
  ASSERT_EQ(chosenSeller(wants, hard), 1);
  // The looks it takes before the watch calls the plan stalled; -1: never, within twice the time.
  const auto looksToStall = [&hard](std::vector<View> looks) {
    PlanWatch watch;
    for (int i = 0; i < 2 * PlanWatch::kStalePasses; ++i) {
      if (watch.stalled(looks[static_cast<std::size_t>(i) % looks.size()], hard)) {
        return i;
      }
    }
    return -1;
  };
  View paid = wants;
  paid.cash -= 1;
  View docked = wants;
  docked.own.y = 163;
  View stocked = calmField(1);  // it buys nothing: painting and bidding move no cash for long
  View between = wants;
  between.phase = Phase::kWhatIf;
  EXPECT_EQ(looksToStall({wants}), PlanWatch::kStalePasses) << "still for the whole time";
  EXPECT_EQ(looksToStall({paid, wants}), -1) << "its cash moving back and forth is movement";
  EXPECT_EQ(looksToStall({docked}), -1) << "haggling in a stall is a plan going on";
  EXPECT_EQ(looksToStall({stocked}), -1) << "only a plan of buying stalls";
  EXPECT_EQ(looksToStall({between, wants}), -1);

  // Dropped: the seller it was going to is tried no more this week, so it goes to another.
  Recollection seen = wants.seen;
  dropPlan(seen, wants, hard);
  View after = wants;
  after.seen = seen;
  EXPECT_EQ(chosenSeller(after, hard), 4);
  // A seller it is bound to is the only one it may dock at: that one it keeps.
  View bound = wants;
  bound.boundSeller = 1;
  Recollection boundSeen = bound.seen;
  dropPlan(boundSeen, bound, hard);
  EXPECT_EQ(boundSeen.refusedSellers, 0);
}

TEST(ComputerFieldDecisions, HardPlaysItsWeekToItsPrediction) {
  const Skill hard = skillOf(kHard);
  View v = calmField(1);
  v.price = 40;
  v.costPerRuf = 12;
  v.seen.unitsThisWeek = 10;
  v.seen.rufsThisWeek = 15;
  v.seen.adsThisWeek = 5;
  EXPECT_EQ(profitSoFar(v), 400 - 15 * 12 - 5);
  EXPECT_EQ(buyersToCome(v), 20 - 7) << "a week of 15500 passes, 5500 of them gone";
  View holiday = v;
  holiday.fewBuyers = true;
  EXPECT_EQ(buyersToCome(holiday), 3) << "about ten buyers in a holiday week";
  View ended = v;
  ended.passesLeft = 0;
  EXPECT_EQ(buyersToCome(ended), 0);
  EXPECT_EQ(expectedProfit(ended, hard), profitSoFar(v));
  View unknown = v;
  unknown.weekTicks = 0;
  EXPECT_EQ(buyersToCome(unknown), -1);

  // Late in the week, beyond its prediction: to the poster, and advertising there.
  View late = v;
  late.passesLeft = 2000;  // two buyers to come
  late.seen.prediction = 100;
  ASSERT_GT(expectedProfit(late, hard), profitAim(late) + 10);
  View atPoster = late;
  const Place poster = advertisingPlace(late);
  atPoster.own = {poster.x0, poster.y0, 0, 0};
  View swaying = atPoster;
  swaying.buyerWalking = true;
  swaying.buyerX = 100;
  View onAim = atPoster;
  onAim.seen.prediction = expectedProfit(late, hard) - 10;
  View early = atPoster;
  early.passesLeft = 9000;
  EXPECT_TRUE(predictionTask(late, hard).wanted) << "on its way to the poster";
  EXPECT_EQ(keyName(predictionTask(atPoster, hard).key), "s");
  EXPECT_EQ(keyName(predictionTask(swaying, hard).key), "none")
      << "a press now would win the walking buyer over";
  EXPECT_FALSE(predictionTask(onAim, hard).wanted) << "the week ends near its prediction";
  EXPECT_FALSE(predictionTask(early, hard).wanted) << "too many buyers to come";
  EXPECT_FALSE(predictionTask(atPoster, skillOf(kNormal)).wanted) << "normal does not";
  // A week one award can go to: a predicted $0 is played to a profit of at least $25.
  View firstWeek = v;
  firstWeek.seen.prediction = 0;
  EXPECT_GE(profitAim(firstWeek), 25);
  View lost = v;
  lost.seen.prediction = -300;
  EXPECT_LT(profitAim(lost), 0) << "no award in reach: close to the prediction is all";

  // Rufs that would take the week below its prediction wait, while it has some to sell.
  View buying = v;
  buying.costPerRuf = 0;
  buying.seen.rufsThisWeek = 0;
  buying.stock = 5;
  buying.seen.prediction = expectedProfit(buying, hard);
  EXPECT_FALSE(wantsRufs(buying, hard));
  EXPECT_TRUE(wantsRufs(buying, skillOf(kNormal))) << "normal buys as its stock wants";
  View empty = buying;
  empty.stock = 0;
  EXPECT_TRUE(wantsRufs(empty, hard)) << "with nothing to sell it buys all the same";
  View behind = buying;
  behind.seen.prediction = -500;
  EXPECT_TRUE(wantsRufs(behind, hard)) << "far above its prediction it buys";
}

TEST(ComputerFieldDecisions, ItCountsItsWeekFromItsCashAndItsRufs) {
  View before = calmField(1);
  before.price = 40;
  Recollection seen;
  View sold = before;
  sold.cash += 40;
  remember(seen, sold, before);
  EXPECT_EQ(seen.unitsThisWeek, 1);
  View bought = sold;
  bought.cash -= 5 * 12;
  bought.rufs.assign(5, RufView{100, 100});
  remember(seen, bought, sold);
  EXPECT_EQ(seen.rufsThisWeek, 5);
  View advertised = bought;
  const Place poster = advertisingPlace(bought);
  advertised.own = {poster.x0, poster.y0, 0, 0};
  View pressed = advertised;
  pressed.cash -= 1;
  remember(seen, pressed, advertised);
  EXPECT_EQ(seen.adsThisWeek, 1);
  EXPECT_EQ(seen.unitsThisWeek, 1) << "spending sells nothing";
  // The machine: its last profit figure is the prediction; the week's count starts afresh.
  View machine;
  machine.phase = Phase::kWhatIf;
  machine.shownProfit = 215;
  machine.figures[3] = 10;
  remember(seen, machine, pressed);
  EXPECT_EQ(seen.prediction, 215);
  EXPECT_EQ(seen.unitsThisWeek + seen.rufsThisWeek + seen.adsThisWeek, 0);
  // The new week's clock is a new week's: the paint it counted stays its own count.
  seen.paint = 20;
  View newWeek = calmField(1);
  remember(seen, newWeek, machine);
  EXPECT_EQ(seen.paint, 20);
}

TEST(ComputerFieldDecisions, ItBidsForPaintItNeedsAndCanPay) {
  View open = calmField(2);
  open.auctionOpen = true;
  open.paintPrice = 80;
  open.shield.bare[0] = true;
  open.shield.barePixels = 800;
  for (int i = 0; i < 200; ++i) {
    open.shield.bare[static_cast<std::size_t>(i)] = true;
  }
  // Company 2's bid spot on the right is at x 206 + 53 = 259.
  View atSpot = open;
  atSpot.own = {259, 90, 0, 0};
  View leading = atSpot;
  leading.highBidder = 2;
  View leadingWatched = leading;
  leadingWatched.other = {211, 90, 0, 0};
  leadingWatched.own.dirX = 1;
  View tooDear = atSpot;
  tooDear.paintPrice = 200;
  View broke = atSpot;
  broke.cash = 90;
  View launchWeek = atSpot;
  launchWeek.weekParity = 0;
  launchWeek.cash = 84;
  View laterWeek = tooDear;  // ten weeks on, the paint opens at 170
  laterWeek.seen.weekOpeningPaint = 170;
  View shieldDone = atSpot;
  shieldDone.shield = calmField(2).shield;
  expectCases({
      {"to the bid spot", kHard, open, '6'},
      {"at the spot: bids", kHard, atSpot, '5'},
      {"its own bid leads: no bid against itself", kEasy, leading, {}},
      {"hard keeps watch at its spot while the other stands ready", kHard, leadingWatched, '4'},
      {"past easy's highest bid: easy lets it go", kEasy, tooDear, {}},
      {"hard goes higher", kHard, tooDear, '5'},
      {"the limit follows the week's opening price", kEasy, laterWeek, '5'},
      {"no cash to spare: no bid", kHard, broke, {}},
      {"a launch week: a bid it would win into debt is not made", kHard, launchWeek, {}},
      {"a painted shield needs no paint", kHard, shieldDone, {}},
  });
}

TEST(ComputerFieldDecisions, ItPaintsAlongTheBareRowsOfItsShield) {
  View v = calmField(1);
  v.paint = 100;
  // Row 2 (the piece at y 60) bare from column 10 to 20; nothing else.
  for (int c = 10; c <= 20; ++c) {
    v.shield.bare[static_cast<std::size_t>(2 * ShieldView::kMaxColumns + c)] = true;
  }
  View along = v;
  along.own = {35 + 2 * 12, 60, 1, 0};
  View pastTheEnd = v;
  pastTheEnd.own = {35 + 2 * 22, 60, 1, 0};
  View rowAbove = v;
  rowAbove.own = {35 + 2 * 15, 64, 1, 0};
  View comingUp = v;
  comingUp.own = {35 + 2 * 5, 60, 0, -1};
  View fromBelow = v;
  fromBelow.own = {101, 84, 0, 0};
  View underTheColumn = v;
  underTheColumn.own = {35 + 2 * 10, 84, 0, 0};
  View noPaint = fromBelow;
  noPaint.paint = 0;
  noPaint.stock = 40;
  expectCases({
      {"bare cells ahead in the row: goes on painting", kHard, along, {}},
      {"the row done behind it: back to the bare cells", kHard, pastTheEnd, 'a'},
      {"a bare row above: up", kHard, rowAbove, 'w'},
      {"reaching a bare row while climbing: along it", kHard, comingUp, 'd'},
      {"below the shield: along the lane to the bare column first", kHard, fromBelow, 'a'},
      {"under the bare column: up into the shield", kHard, underTheColumn, 'w'},
      {"no paint: to wait at the bid spot (x 211), not into the shield", kHard, noPaint, 'd'},
  });
}

}  // namespace
}  // namespace zf::computer
