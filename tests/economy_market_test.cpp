// The market: valuation, the buyer's start and walk, the choice of seller, the sale, and the
// whole road of a Synanna from the stall to the cash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "controls/whatif.h"
#include "economy/market.h"
#include "field/conveyors.h"
#include "field/plunger.h"
#include "field/rufs.h"
#include "frame/helpers.h"
#include "support/road_pilot.h"
#include "support/road_rig.h"

namespace zf {
namespace {

using test::DrawReplay;
using test::RoadRig;

TEST(MarketValuation, InterpolatesAndRoundsHalvesUp) {
  struct Case {
    Real quality;
    Int value;
  };
  const Case cases[] = {
      {0.0f, 0},  {0.5f, 13}, {1.0f, 25}, {1.5f, 38}, {1.98f, 50},
      {2.0f, 50}, {2.5f, 68}, {2.9f, 82}, {3.0f, 85},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quality);
    RoadRig rig;
    EXPECT_EQ(valueOfQuality(rig.g, c.quality), c.value);
    // The result is also left in the shared state, so both the return value and the field are held
    // to the same figure.
    EXPECT_EQ(rig.s().dealValue, c.value);
  }
}

// One buyer's start: what both companies offer, and the deal expected of each. A base is the worth
// of the quality less the price, and counts only where the dealt flag is set.
struct OfferCase {
  const char* name;
  Real quality1, quality2;
  Int price1, price2;
  Int stock1, stock2;
  Int base1, base2;  // the deal before the whim; the whim is FNR(12) - 6
  bool dealt1, dealt2;
};

// In the second row quality 3 is worth 85 and quality 1 is worth 25, so at a price of 40 the bases
// are 45 and -15. A negative base is kept as it is, not cut off at 0.
const OfferCase kOfferCases[] = {
    {"the whim alone at quality 2 and price 50", 2.0f, 2.0f, 50, 50, 1, 1, 0, 0, true, true},
    {"the best against the worst", 3.0f, 1.0f, 40, 40, 5, 5, 45, -15, true, true},
    {"half way and a bargain", 1.5f, 2.5f, 30, 99, 2, 70, 8, -31, true, true},
    {"an empty store gets nothing", 2.0f, 3.0f, 40, 10, 3, 0, 10, 75, true, false},
    {"both empty", 2.0f, 2.0f, 40, 40, 0, -2, 10, 10, false, false},
};

// The draws are steered to 1 and then 12, which makes the whims -5 and +6. Were company 2 valued
// first, the two would change places and both deals of the stocked rows would be wrong.
TEST(MarketBuyerStart, ValuesBothCompaniesWithAWhimEachCompanyOneFirst) {
  for (const OfferCase& c : kOfferCases) {
    SCOPED_TRACE(c.name);
    RoadRig rig;
    State& s = rig.s();
    s.quality[1] = c.quality1;
    s.quality[2] = c.quality2;
    s.price(1) = c.price1;
    s.price(2) = c.price2;
    s.stock(1) = c.stock1;
    s.stock(2) = c.stock2;
    // Two different whims, so that their order shows.
    ASSERT_TRUE(test::steerDraws(rig.g, [](Game& g) {
      // The condition only looks ahead: the generator is put back after the two trial draws, so
      // that startBuyer draws these same two values.
      const Random saved = g.m.rng;
      const Int first = FNR(g, 12);
      const Int second = FNR(g, 12);
      g.m.rng = saved;
      return first == 1 && second == 12;
    }));

    startBuyer(rig.g);

    EXPECT_EQ(s.buyerActive, 1);
    EXPECT_EQ(s.buyerCount, 1);
    // A store without stock gets a deal of exactly 0, with no whim added; a stock below zero
    // counts as empty too.
    EXPECT_EQ(s.buyerDeal[1], c.dealt1 ? c.base1 - 5 : 0);
    EXPECT_EQ(s.buyerDeal[2], c.dealt2 ? c.base2 + 6 : 0);
    // Company 2's quality is the last one worked on, even in the rows where its store is empty and
    // it gets no deal.
    EXPECT_FLOAT_EQ(s.dealQuality, c.quality2);
  }
}

TEST(MarketBuyerStart, TheBuyerAppearsWithTwoTones) {
  RoadRig rig;
  startBuyer(rig.g);
  EXPECT_EQ(rig.pixel(0, 0), 1) << "buyerWalk0 at the left edge";
  EXPECT_EQ(rig.pixel(15, 0), 1);
  // Walk image k is coloured in rows 0 to k at the top, so a blank row 1 under a coloured row 0
  // shows that this is image 0.
  EXPECT_EQ(rig.pixel(0, 1), 0);
  const auto& tones = rig.host.timeline();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].frequency, 800);
  EXPECT_EQ(tones[1].frequency, 900);
  for (const ToneSpan& t : tones) {
    EXPECT_EQ(t.end - t.start, kClockTick) << "one clock tick each";
  }
}

// Priced six dollars above the worth, even the best whim leaves a deal of 0, which never
// sells; a dollar less and the same whims sell.
TEST(MarketBuyerStart, PricedSixAboveTheWorthNobodyBuys) {
  struct Case {
    Int price;
    Int deal;
    Int seller;
  };
  // The goods are worth 50 here and the best whim is +6: 50 - 56 + 6 = 0, and 50 - 55 + 6 = 1.
  // With both companies equal, the one sale at 55 goes to company 1.
  const Case cases[] = {{56, 0, 0}, {55, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    RoadRig rig;
    State& s = rig.s();
    for (int co = 1; co <= 2; ++co) {
      s.price(co) = c.price;
      s.stock(co) = 3;
    }
    ASSERT_TRUE(test::steerDraws(rig.g, [](Game& g) {
      const Random saved = g.m.rng;
      const bool bothBest = FNR(g, 12) == 12 && FNR(g, 12) == 12;
      g.m.rng = saved;
      return bothBest;
    }));
    startBuyer(rig.g);
    EXPECT_EQ(s.buyerDeal[1], c.deal);
    EXPECT_EQ(s.buyerDeal[2], c.deal);
    // The sale is settled in the step that brings the buyer to x 160, so the walk need not be
    // played to its end.
    while (s.buyerX < 160) {
      stepBuyer(rig.g);
    }
    EXPECT_EQ(s.saleCompany, c.seller);
    EXPECT_EQ(s.unitsSold(1) + s.unitsSold(2), c.seller == 0 ? 0 : 1);
  }
}

// Each attempt raises the count, including those past the quota. With a quota of 6, attempts 7 and
// 8 are counted but bring no buyer, draw no random value and sound no tone.
TEST(MarketBuyerStart, TheHolidayQuotaOnlyCountsTheLaterAttempts) {
  RoadRig rig;
  State& s = rig.s();
  s.buyersPerWeek = 6;
  int walks = 0;
  for (int attempt = 1; attempt <= 8; ++attempt) {
    SCOPED_TRACE(attempt);
    // A marker no valuation here leaves behind: if it is still there after the call, the companies
    // were not valued.
    s.buyerDeal[1] = 77;
    DrawReplay replay(rig.g);
    const std::size_t tonesBefore = rig.host.timeline().size();
    startBuyer(rig.g);
    EXPECT_EQ(s.buyerCount, attempt);
    if (attempt > 6) {
      EXPECT_EQ(s.buyerActive, 0);
      EXPECT_EQ(s.buyerDeal[1], 77) << "not valued";
      EXPECT_EQ(replay.valuesTaken(), 0);
      EXPECT_EQ(rig.host.timeline().size(), tonesBefore);
      EXPECT_TRUE(rig.areaIs(0, 0, 16, 25, 0)) << "nobody drawn";
      continue;
    }
    ASSERT_EQ(s.buyerActive, 1);
    ++walks;
    // The buyer must leave before the next attempt, so that a refusal can only come from the
    // quota.
    while (s.buyerActive == 1) {
      stepBuyer(rig.g);
    }
  }
  EXPECT_EQ(walks, 6);
}

TEST(MarketWalk, NobodyWalkingIsAnIdleTurn) {
  RoadRig rig;
  State& s = rig.s();
  // The screen's version, the draws taken and the clock are all compared, so that drawing, a
  // random value or a pause in an idle turn would each be noticed.
  const std::uint64_t screenBefore = rig.m.screen.version();
  DrawReplay replay(rig.g);
  const PitTicks timeBefore = rig.host.now();
  stepBuyer(rig.g);
  EXPECT_EQ(s.buyerX, 0);
  EXPECT_EQ(s.buyerStep, 0);
  EXPECT_EQ(s.buyerActive, 0);
  EXPECT_EQ(rig.m.screen.version(), screenBefore);
  EXPECT_EQ(replay.valuesTaken(), 0);
  EXPECT_EQ(rig.host.now(), timeBefore);
}

// The buyer is 16 pixels wide, so at 76 * 4 = 304 it would touch the right edge of the 320 pixel
// screen. That last step removes it instead. The sale falls in step 40, at x 160.
TEST(MarketWalk, SeventySixStepsOfFourPixelsWithTheSaleAtTheMiddle) {
  RoadRig rig;
  State& s = rig.s();
  s.stock(1) = 1;
  startBuyer(rig.g);
  ASSERT_GT(s.buyerDeal[1], 0);
  for (int n = 1; n <= 76; ++n) {
    SCOPED_TRACE(n);
    stepBuyer(rig.g);
    // The last step puts position and step number back to 0, so the checks for a buyer under way
    // no longer hold.
    if (n == 76) {
      break;
    }
    EXPECT_EQ(s.buyerX, 4 * n);
    EXPECT_EQ(s.buyerOldX, 4 * n);
    EXPECT_EQ(s.buyerStep, n);
    // Frame n mod 7 shows: its top rows are coloured, one row per frame number.
    const int shown = n % 7;
    EXPECT_NE(rig.pixel(4 * n + 15, shown), 0);
    EXPECT_EQ(rig.pixel(4 * n + 15, shown + 1), 0);
    EXPECT_EQ(rig.pixel(4 * n - 1, 0), 0) << "nothing left behind";
    EXPECT_EQ(s.unitsSold(1), n >= 40 ? 1 : 0);
  }
  EXPECT_EQ(s.buyerActive, 0);
  EXPECT_EQ(s.buyerX, 0);
  EXPECT_EQ(s.buyerOldX, 0);
  EXPECT_EQ(s.buyerStep, 0);
  EXPECT_TRUE(rig.areaIs(288, 0, 32, 25, 0)) << "the buyer has left";
  EXPECT_EQ(s.stock(1), 0);
}

TEST(MarketWalk, TheFramesRunRoundTheSevenImages) {
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE(k);
    RoadRig fresh;
    // The image before k must already stand at the old place, because drawing frame k has to take
    // it away. The strip from x 40 to 43, which the new image does not cover, shows whether it
    // did.
    fresh.m.screen.putImage(40, 0, fresh.s().buyerWalk(k - 1));
    fresh.s().buyerOldX = 40;
    fresh.s().buyerX = 44;
    drawBuyerFrame(fresh.g, k);
    EXPECT_TRUE(fresh.areaIs(40, 0, 4, 25, 0));
    // The new image starts at x 44, so 59 is its last column. Frame 7 wraps round to image 0.
    EXPECT_NE(fresh.pixel(59, k % 7), 0);
    EXPECT_EQ(fresh.pixel(59, k % 7 + 1), 0);
  }
}

// Deals and stocks as they stand when the buyer reaches the middle; a seller of 0 means that
// nobody sells.
struct ChoiceCase {
  const char* name;
  Int deal1, deal2, stock1, stock2;
  Int seller;
};

const ChoiceCase kChoiceCases[] = {
    {"the better deal", 3, 9, 1, 1, 2},
    {"equal deals go to company 1", 7, 7, 1, 1, 1},
    {"equal deals, company 1 empty: no fall-back", 7, 7, 0, 4, 0},
    {"the preferred store empty", 12, 3, 0, 2, 0},
    {"a deal of 0 never sells", 0, -4, 5, 5, 0},
    {"a deal of 1 sells", 1, 0, 5, 5, 1},
    {"both priced out", -5, -1, 5, 5, 0},
};

// The better deal picks one company first, and only then do its stock and the sign of its deal
// decide. In the fourth row company 2 has stock and a deal of 3, yet sells nothing, because
// company 1's 12 was preferred.
TEST(MarketChoice, ThePreferredCompanyOrNobody) {
  for (const ChoiceCase& c : kChoiceCases) {
    SCOPED_TRACE(c.name);
    RoadRig rig;
    State& s = rig.s();
    s.buyerDeal[1] = c.deal1;
    s.buyerDeal[2] = c.deal2;
    s.stock(1) = c.stock1;
    s.stock(2) = c.stock2;
    chooseSeller(rig.g);
    EXPECT_EQ(s.saleCompany, c.seller);
  }
}

TEST(MarketSale, TakesOneSynannaAndPaysThePriceEvenInDebt) {
  RoadRig rig;
  State& s = rig.s();
  s.buyerDeal[1] = 2;
  s.buyerDeal[2] = 5;
  s.stock(2) = 3;
  // The debt of 30 does not stop the sale: -30 + 45 leaves 15.
  s.cash(2) = -30;
  s.price(2) = 45;
  // Company 2's three Synannas on its shelf (mirrored: x 324 - 96 = 228).
  for (int y : {47, 44, 41}) {
    rig.m.screen.fillBox(228, y - 1, 229, y, 3);
  }

  completeSale(rig.g);

  EXPECT_EQ(s.saleCompany, 2);
  EXPECT_EQ(s.co, 2);
  EXPECT_EQ(s.unitsSold(2), 1);
  EXPECT_EQ(s.stock(2), 2);
  EXPECT_EQ(s.cash(2), 15);
  EXPECT_EQ(s.saleLineColor, 0);
  EXPECT_EQ(rig.pixel(228, 41), 0) << "the top Synanna leaves the shelf";
  EXPECT_EQ(rig.pixel(228, 44), 3);
  EXPECT_EQ(rig.textRow(24).substr(26, 8), "Cash 15 ");
  EXPECT_EQ(rig.pixel(164, 25), 0) << "the sale lines are gone again";
  EXPECT_EQ(rig.pixel(188, 40), 0);
  EXPECT_FALSE(rig.host.timeline().empty()) << "the sale tune";
  EXPECT_EQ(s.unitsSold(1), 0);
  EXPECT_EQ(s.cash(1), 1200);
}

TEST(MarketSale, PlaysItsTuneAndTheCashWrapsAround) {
  RoadRig rig;
  State& s = rig.s();
  s.buyerDeal[1] = 4;
  s.stock(1) = 1;
  s.cash(1) = 32760;
  s.price(1) = 40;
  completeSale(rig.g);
  // Cash is a 16-bit figure: 32760 + 40 = 32800, and 32800 - 65536 = -32736.
  EXPECT_EQ(s.cash(1), -32736);
  // The minus sign takes the place of the blank that stands before a positive amount.
  EXPECT_EQ(rig.textRow(24).substr(5, 11), "Cash-32736 ");

  // A second rig plays the tune by itself as the pattern. Only pitches and lengths are compared,
  // since the start times depend on what each rig did before.
  RoadRig alone;
  alone.m.speaker.playMusic("l60n50n60");
  const auto& played = rig.host.timeline();
  const auto& tune = alone.host.timeline();
  ASSERT_EQ(played.size(), tune.size());
  for (std::size_t i = 0; i < tune.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(played[i].frequency, tune[i].frequency);
    EXPECT_EQ(played[i].end - played[i].start, tune[i].end - tune[i].start);
  }
}

// A deal of 0 refuses the sale although there is stock. The company in hand stays 0 as well, so a
// refusal leaves no trace for later code that reads it.
TEST(MarketSale, NoSaleChangesNothing) {
  RoadRig rig;
  State& s = rig.s();
  s.buyerDeal[1] = 0;
  s.stock(1) = 4;
  completeSale(rig.g);
  EXPECT_EQ(s.saleCompany, 0);
  EXPECT_EQ(s.co, 0);
  EXPECT_EQ(s.stock(1), 4);
  EXPECT_EQ(s.unitsSold(1), 0);
  EXPECT_TRUE(rig.host.timeline().empty());
}

// A buyer walked to just before the middle, after it valued company 1 at deal 10 + whim.
struct MidWalk : RoadRig {
  // The walk stops at x 156, one step short of the sale. The lowest whim is -5, so company 1's
  // deal is at least 5 and it would win if nothing changed.
  MidWalk() {
    State& st = s();
    st.stock(1) = 2;
    startBuyer(g);
    while (st.buyerX < 156) {
      stepBuyer(g);
    }
  }
  void advertiseFor(int co, int presses) {
    for (int i = 0; i < presses; ++i) {
      // The company is set anew before each press, since advertise takes it from the shared state
      // and not as an argument.
      s().co = static_cast<Int>(co);
      advertise(g);
    }
  }
};

TEST(MarketDuringTheWalk, AdvertisingWinsTheBuyerOnlyIfStockHasArrived) {
  for (const bool stockArrives : {true, false}) {
    SCOPED_TRACE(stockArrives ? "a Synanna reaches store 2" : "store 2 stays empty");
    MidWalk rig;
    State& s = rig.s();
    ASSERT_EQ(s.buyerDeal[2], 0) << "store 2 was empty at the start";
    // Each press costs one dollar and adds one to the deal, which starts from 0, so this is the
    // smallest number that beats company 1. An equal deal would still go to company 1.
    const int presses = s.buyerDeal[1] + 1;
    rig.advertiseFor(2, presses);
    EXPECT_EQ(s.buyerDeal[2], presses);
    EXPECT_EQ(s.advertising(2), presses);
    EXPECT_EQ(s.cash(2), 1200 - presses);
    if (stockArrives) {
      s.stock(2) = 1;
    }
    stepBuyer(rig.g);
    ASSERT_EQ(s.buyerX, 160);
    EXPECT_EQ(s.unitsSold(2), stockArrives ? 1 : 0);
    EXPECT_EQ(s.unitsSold(1), 0) << "the buyer never falls back on company 1";
    EXPECT_EQ(s.stock(1), 2);
  }
}

// The deals are fixed when the buyer starts. A price of 900 would spoil a fresh valuation, but
// this buyer still buys and pays 900; only stock, price paid and advertising act during the walk.
TEST(MarketDuringTheWalk, PriceAndQualityChangesCountOnlyForTheNextBuyer) {
  MidWalk rig;
  State& s = rig.s();
  s.price(1) = 900;
  s.quality[1] = 1.0f;
  stepBuyer(rig.g);
  EXPECT_EQ(s.unitsSold(1), 1);
  EXPECT_EQ(s.cash(1), 1200 + 900) << "the sale pays the price of the moment";
}

// The tick loop's market and field steps, for driving the road without the dispatcher.
void playPass(RoadRig& rig) {
  State& s = rig.s();
  for (int co = 1; co <= 2; ++co) {
    // A company haggles only while it is at a seller and has not bought, which a cost of 0 shows.
    // The remainder differs by company, so the two never haggle in the same tick.
    if (s.sellerOf[co] > 0 && s.costPerRuf(co) == 0 && s.tick % 260 == co) {
      s.co = static_cast<Int>(co);
      s.itemIndex = s.sellerOf[co];
      haggle(rig.g);
    }
  }
  if (s.tick % 24 == 0) {
    stepConveyors(rig.g);
  }
  // Haggling and conveyors go by the tick before this line, the buyer by the one after it. Moving
  // the increment would shift the ticks on which the road test counts.
  s.tick = static_cast<Int>(s.tick + 1);
  if (s.tick % 250 == 0 && s.buyerActive == 0) {
    startBuyer(rig.g);
  }
  if (s.tick % 7 == 0) {
    stepBuyer(rig.g);
  }
}

// Stops with the tick at the given number, so the last pass played began at the number before it.
void playUntil(RoadRig& rig, int tick) {
  while (rig.s().tick < tick) {
    playPass(rig);
  }
}

// The plunger at a stall, as the plunger action does it.
void stallPlunger(RoadRig& rig, int co) {
  State& s = rig.s();
  s.co = static_cast<Int>(co);
  s.oldX[co] = s.pieceX[co];
  s.oldY[co] = s.pieceY[co];
  // The same plunger serves two purposes: away from a seller it docks, and docked at y 163 it buys
  // and leaves. The road test therefore presses it twice for a purchase.
  if (s.sellerOf[co] != 0 && s.pieceY[co] == 163) {
    s.itemIndex = s.sellerOf[co];
    s.rufQuality[co] = s.rufSellerQuality[s.itemIndex];
    buyRufs(rig.g);
    undock(rig.g);
    showRufPrice(rig.g);
  } else {
    tryDock(rig.g);
  }
}

TEST(MarketRoad, FromTheStallToTheCashForBothCompanies) {
  RoadRig rig;
  State& s = rig.s();
  priceAllSellers(rig.g);
  // Company 1 buys at once at seller 3 (quality 2); company 2 waits at seller 5 (quality 1)
  // for its price to fall.
  const int sellers[3] = {0, 3, 5};
  for (int co = 1; co <= 2; ++co) {
    s.pieceX[co] = s.rufSellerX[sellers[co]];
    s.pieceY[co] = 120;
    stallPlunger(rig, co);
    ASSERT_EQ(s.sellerOf[co], sellers[co]);
  }
  stallPlunger(rig, 1);
  const Int startPrice2 = s.rufPrice[5];
  // Passes up to tick 529 are played, which takes in company 2's third haggling at 522 and stops
  // well before the fourth at 782.
  playUntil(rig, 530);
  if (s.sellerOf[2] == 0) {
    // The seller shut on company 2: it leaves and buys next door at seller 6 (quality 3).
    s.co = 2;
    undock(rig.g);
    s.pieceX[2] = s.rufSellerX[6];
    stallPlunger(rig, 2);
    ASSERT_EQ(s.sellerOf[2], 6);
  } else {
    EXPECT_EQ(s.rufPrice[5], startPrice2 - 3) << "haggling at ticks 2, 262 and 522";
  }
  // Read before the purchase, to be compared later with the cost the game records.
  const Int paid2 = s.rufPrice[s.sellerOf[2]];
  stallPlunger(rig, 2);

  for (int co = 1; co <= 2; ++co) {
    // The passes played so far may have left either company in hand, so it is set again before the
    // pick-up and the conveyor switch.
    s.co = static_cast<Int>(co);
    // Rufs 1 to 5 belong to company 1 and 6 to 10 to company 2.
    for (int i = 5 * co - 4; i <= 5 * co; ++i) {
      pickUpRuf(rig.g, i);
    }
    switchConveyorOn(rig.g);
  }
  playUntil(rig, 15499);

  const Int paid[3] = {0, s.costPerRuf(1), paid2};
  for (int co = 1; co <= 2; ++co) {
    SCOPED_TRACE(co);
    EXPECT_EQ(s.costPerRuf(co), paid[co]);
    EXPECT_EQ(s.rufsBought(co), 5);
    // Five Rufs make four Synannas: the fifth waits on the track at position 1.
    EXPECT_EQ(s.rufsHeld(co), 0);
    EXPECT_EQ(s.conveyorOn[co], 0);
    EXPECT_EQ(s.conveyorPos[co], 1);
    EXPECT_EQ(s.unitsSold(co), 4);
    EXPECT_EQ(s.stock(co), 0);
    EXPECT_EQ(s.cash(co), 1200 - 5 * paid[co] + 4 * 40);
    computeProfit(rig.g, co);
    EXPECT_EQ(s.realProfit(co), 4 * 40 - 5 * paid[co]);
  }
  // The first buyer starts at 250. Its 76 steps, one every seven ticks, end at 777, so the chance
  // at 750 is missed and the next start is at 1000. From 250 in strides of 750 the last start
  // before 15499 is at 15250, the 21st.
  EXPECT_EQ(s.buyerCount, 21) << "a buyer every 750 passes from tick 250";
}

// Company 1 plays the road once from the menu on: its keys, found by a pilot that watches
// the field, are then replayed by the game itself from a key script, and the state file it
// writes after the week end must show what the rules give.
TEST(MarketRoad, ReplayedFromTheMenuThroughTheKeyboard) {
  test::PilotedWeek week;
  week.team.players.emplace_back(1, std::vector<int>{3, 4, 2}, 1);
  week.run();
  ASSERT_TRUE(week.playStarted) << week.ending;
  ASSERT_TRUE(week.weekEnded) << week.ending;
  ASSERT_TRUE(week.lastPass.has_value());
  EXPECT_EQ(week.team.players[0].roadsDone(), 1);
  const State& last = *week.lastPass;
  const Int cost = last.costPerRuf(1);
  // A cost of 0 would mean that nothing was bought, and the sums below would then prove little.
  EXPECT_GE(cost, 1);
  // Five Rufs make four Synannas, all sold at 40 to buyers who find company 2 empty.
  const Int cashAtWeekEnd = static_cast<Int>(1200 - 5 * cost + 4 * 40);
  EXPECT_EQ(last.cash(1), cashAtWeekEnd);
  EXPECT_EQ(last.stock(1), 0);
  EXPECT_EQ(last.rufsHeld(1), 0);
  EXPECT_EQ(last.conveyorPos[1], 1);

  test::TempFolder folder;
  const auto script = folder.path() / "road.keys";
  const auto stateFile = folder.path() / "state.json";
  test::writeFile(script, week.script);
  // The program runs without a screen on the recorded keys and stops at the poll where the pilot's
  // week ended, so both runs can be compared at the same moment.
  const std::string command = std::string(ZIMBRO_EXE) + " --headless --dir " +
                              folder.path().string() + " --keys " + script.string() + " --polls " +
                              std::to_string(week.endPoll) + " --state " + stateFile.string() +
                              " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const nlohmann::json state = nlohmann::json::parse(test::readFile(stateFile));

  // The run ends inside the WHAT IF machine, which opens after the week has closed; the profit has
  // been worked out by then.
  EXPECT_EQ(state["whatIfMode"], 1);
  EXPECT_EQ(state["weekNumber"], 1);
  // The lists in the state file count from 0, so entry 0 is company 1 and entry 1 is company 2.
  EXPECT_EQ(state["rufsBought"][0], 5);
  EXPECT_EQ(state["costPerRuf"][0], cost);
  EXPECT_EQ(state["unitsSold"][0], 4);
  EXPECT_EQ(state["realProfit"][0], 4 * 40 - 5 * cost);
  EXPECT_EQ(state["rufsBought"][1], 0);
  EXPECT_EQ(state["unitsSold"][1], 0);
  EXPECT_EQ(state["stock"][0], 0);
  // The newspaper of the week end may have paid both companies a grant or a bonus; no award
  // is won with both predictions at 0.
  const int extra = state["cash"][0].get<int>() - cashAtWeekEnd;
  EXPECT_TRUE(extra == 0 || extra == 50 || extra == 100) << extra;
  // Company 2 neither bought nor sold, so whatever it holds above 1200 came from the newspaper and
  // must equal company 1's extra.
  EXPECT_EQ(state["cash"][1].get<int>() - 1200, extra);
  EXPECT_EQ(state["cash"][0], week.afterWeek->cash(1)) << "the replay is the pilot's week";
}

}  // namespace
}  // namespace zf
