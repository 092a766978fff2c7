// The computer player's decisions on small views: which key it types for what it sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cmath>

#include "computer/decisions.h"
#include "computer/field_tasks.h"
#include "computer/skill.h"

namespace zf::computer {
namespace {

constexpr ComputerLevel kEasy = ComputerLevel::kEasy;
constexpr ComputerLevel kNormal = ComputerLevel::kNormal;
constexpr ComputerLevel kHard = ComputerLevel::kHard;

// A calm moment of the week: the piece stands in the lane, the store is well stocked, the
// shield painted, no auction, plenty of week left.
View calmField(int company) {
  View v;
  v.phase = Phase::kField;
  v.company = company;
  v.own = {company == 1 ? 137 : 172, 86, 0, 0};
  v.other = {company == 1 ? 172 : 137, 86, 0, 0};
  v.cash = 1000;
  v.stock = 40;
  v.price = v.otherPrice = 40;
  const int prices[7] = {0, 33, 5, 14, 12, 6, 35};
  const int qualities[7] = {0, 3, 1, 2, 2, 1, 3};
  for (int k = 1; k <= 6; ++k) {
    v.sellerPrice[k] = prices[k];
    v.sellerQuality[k] = qualities[k];
    v.sellerX[k] = 29 + 48 * (k - 1);
  }
  v.passesLeft = 10000;
  v.weekTicks = 15500;
  v.weekParity = 1;
  v.auctioneerX = 206;
  v.shield.firstX = company == 1 ? 35 : 212;
  v.shield.columns = company == 1 ? 35 : 34;
  v.shield.pixels = 1632;
  return v;
}

std::string keyName(Key k) { return k ? std::string(1, *k) : std::string("none"); }

struct Case {
  const char* what;
  ComputerLevel level;
  View view;
  Key expected;
};

void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(keyName(decide(c.view, skillOf(c.level), true, 2)), keyName(c.expected)) << c.what;
  }
}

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

TEST(ComputerDecisions, InTheStallItHagglesBuysOrLeaves) {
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
      {"at the lowest new price of its quality: no more waiting", kHard, docked(1, 1, 31, 31),
       's'},
      {"late in the week: buys", kHard, late, 's'},
      {"cannot pay five: buys what it can now", kHard, poor, 's'},
  });
}

TEST(ComputerDecisions, ItFetchesItsRufsAndStartsItsConveyor) {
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

TEST(ComputerDecisions, ItChoosesItsSellerByPriceAndQuality) {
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

TEST(ComputerDecisions, ItBidsForPaintItNeedsAndCanPay) {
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
  View shieldDone = atSpot;
  shieldDone.shield = calmField(2).shield;
  expectCases({
      {"to the bid spot", kHard, open, '6'},
      {"at the spot: bids", kHard, atSpot, '5'},
      {"its own bid leads: no bid against itself", kEasy, leading, {}},
      {"hard keeps watch at its spot while the other stands ready", kHard, leadingWatched,
       '4'},
      {"past easy's highest bid: easy lets it go", kEasy, tooDear, {}},
      {"hard goes higher", kHard, tooDear, '5'},
      {"no cash to spare: no bid", kHard, broke, {}},
      {"a launch week: a bid it would win into debt is not made", kHard, launchWeek, {}},
      {"a painted shield needs no paint", kHard, shieldDone, {}},
  });
}

TEST(ComputerDecisions, ItPaintsAlongTheBareRowsOfItsShield) {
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
  View unitsDone = priced;
  unitsDone.figures[2] = 19;  // 20 units with 17 buyers: 19 with 16
  expectCases({
      {"gone from the machine: nothing", kNormal, left, {}},
      {"no row shows yet: down, which shows it", kNormal, m, '2'},
      {"row 3 selected: up toward the price", kNormal, onRow3, '8'},
      {"on the price row: toward the coming price", kNormal,
       onRow1, target > 40 ? '6' : '4'},
      {"price set: normal leaves", kNormal, priced, '5'},
      {"easy leaves at once", kEasy, m, '5'},
      {"price set: hard goes on to the units", kHard, priced, '2'},
      {"units set too: hard leaves", kHard, unitsDone, '5'},
  });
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
  View unseen = offer;
  unseen.seen.barePixels = -1;
  expectCases({
      {"painted, cash 10: the button", kEasy, offer, 's'},
      {"in debt: no press, it would not count", kHard, debt, {}},
      {"pressed already", kHard, pressed, {}},
      {"a patchy shield: easy waits", kEasy, patchy, {}},
      {"hard takes the chance", kHard, patchy, 's'},
      {"never seen its shield: no launch", kHard, unseen, {}},
  });
  EXPECT_DOUBLE_EQ(launchSurvival(0, 1632), 1.0);
  EXPECT_NEAR(launchSurvival(1632, 1632), std::pow(8.0 / 9.0, 118.0), 1e-12);
}

}  // namespace
}  // namespace zf::computer
