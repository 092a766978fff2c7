// The Ruf sellers: docking and its refusals, buying, fetching, haggling and pricing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "field/rufs.h"
#include "support/road_rig.h"

namespace zf {
namespace {

using test::DrawReplay;
using test::RoadRig;

// A piece standing in the docking row in front of seller k, before the plunger press.
void standAtSeller(RoadRig& rig, int co, int k, int dx = 0) {
  // Only the state is set. A test that looks at the picture must draw the piece itself before
  // docking. y 120 lies in the docking row, and dx moves the piece off the seller's mark.
  State& s = rig.s();
  s.co = static_cast<Int>(co);
  s.pieceX[co] = static_cast<Int>(s.rufSellerX[k] + dx);
  s.pieceY[co] = 120;
  s.oldX[co] = s.pieceX[co];
  s.oldY[co] = s.pieceY[co];
}

void openAll(RoadRig& rig, Int price) {
  for (int k = 1; k <= 6; ++k) {
    rig.s().rufPrice[k] = price;
  }
}

// A binding of 0 means that the company has no seller.
struct DockCase {
  const char* name;
  int co;
  int seller;
  int dx;            // the piece's x off the seller's mark
  Int price;         // the seller's price
  Int cash;          // the company's cash
  Int ownBinding;    // sellerOf[co] before
  Int otherBinding;  // sellerOf[3 - co] before
  bool docks;
};

// Nearness is 8 pixels inclusive, and cash must be at least the price of one Ruf: 35 against 35
// docks, 34 does not. A bound company can return to its own seller but not go to another, and a
// seller bound to the other company is out of reach.
const DockCase kDockCases[] = {
    {"free company at an open seller", 1, 3, 0, 12, 1200, 0, 0, true},
    {"company 2 docks one pixel further right", 2, 5, 0, 12, 1200, 0, 0, true},
    {"eight pixels off is still near", 1, 2, 8, 12, 1200, 0, 0, true},
    {"nine pixels off is too far", 1, 2, -9, 12, 1200, 0, 0, false},
    {"the other company's seller", 1, 4, 0, 12, 1200, 0, 4, false},
    {"the other company bound elsewhere", 2, 4, 0, 12, 1200, 0, 1, true},
    {"a closed seller", 1, 6, 0, 0, 1200, 0, 0, false},
    {"another seller while bound", 2, 1, 0, 12, 1200, 6, 0, false},
    {"its own seller again while bound", 2, 6, 0, 12, 1200, 6, 0, true},
    {"cash one dollar short", 1, 1, 0, 35, 34, 0, 0, false},
    {"cash just enough", 1, 1, 0, 35, 35, 0, 0, true},
    {"negative cash at a cheap seller", 1, 2, 0, 3, -5, 0, 0, false},
};

TEST(RufDocking, TheFiveConditionsDecide) {
  for (const DockCase& c : kDockCases) {
    SCOPED_TRACE(c.name);
    RoadRig rig;
    State& s = rig.s();
    // All sellers open first, then the one under test gets its own price; the other order would
    // overwrite the case.
    openAll(rig, 12);
    s.rufPrice[c.seller] = c.price;
    s.cash(c.co) = c.cash;
    s.sellerOf[c.co] = c.ownBinding;
    s.sellerOf[3 - c.co] = c.otherBinding;
    standAtSeller(rig, c.co, c.seller, c.dx);
    const Int xBefore = s.pieceX[c.co];

    tryDock(rig.g);

    if (c.docks) {
      EXPECT_EQ(s.sellerOf[c.co], c.seller);
      // In the stall company 1 stands 2 pixels left of the seller's mark and company 2 stands 1
      // pixel left. For seller 3, whose mark is at 125, that is 123 and 124.
      EXPECT_EQ(s.pieceX[c.co], s.rufSellerX[c.seller] + c.co - 3);
      EXPECT_EQ(s.pieceY[c.co], 163);
      // The old position moves along with the new one, so the jump does not look like a move still
      // to be drawn.
      EXPECT_EQ(s.oldX[c.co], s.pieceX[c.co]);
      EXPECT_EQ(s.oldY[c.co], 163);
      EXPECT_EQ(s.pieceFrame[c.co], 2);
    } else {
      EXPECT_EQ(s.sellerOf[c.co], c.ownBinding);
      EXPECT_EQ(s.pieceX[c.co], xBefore);
      EXPECT_EQ(s.pieceY[c.co], 120);
      EXPECT_EQ(s.pieceFrame[c.co], 1);
    }
    EXPECT_EQ(s.sellerOf[3 - c.co], c.otherBinding);
    // Docking requires the cash but does not spend it; buyRufs does.
    EXPECT_EQ(s.cash(c.co), c.cash);
  }
}

TEST(RufDocking, ThePieceJumpsIntoTheStallWithTheOtherImage) {
  RoadRig rig;
  State& s = rig.s();
  openAll(rig, 14);
  // Three pixels right of the mark, so the piece starts at x 128 and has to shift to 123 as well
  // as go down.
  standAtSeller(rig, 1, 3, 3);
  rig.m.screen.putImage(s.pieceX[1], s.pieceY[1], s.pieceImageA);

  tryDock(rig.g);

  EXPECT_TRUE(rig.areaIs(128, 120, 11, 15, 0)) << "the image on the field is gone";
  EXPECT_TRUE(rig.areaIs(123, 163, 11, 15, 2)) << "pieceImageB stands in the stall";
  // Seller k's price starts at index 6 * k - 3 of the row, which is 15 for seller 3. The third
  // character checked is the blank after the two digits.
  EXPECT_EQ(rig.textRow(20).substr(15, 3), "14 ");
  ASSERT_FALSE(rig.host.timeline().empty()) << "the docking tune";
}

TEST(RufDocking, UndockingKeepsTheBindingAndEmptiesTheKeyboard) {
  RoadRig rig;
  State& s = rig.s();
  openAll(rig, 14);
  standAtSeller(rig, 2, 4);
  // Drawn here because standAtSeller sets only the state; docking then has an image to take off
  // the field.
  rig.m.screen.putImage(s.pieceX[2], s.pieceY[2], s.pieceImageA);
  tryDock(rig.g);
  ASSERT_EQ(s.sellerOf[2], 4);
  // A key pressed while docked must not be left to act once the piece is back on the field.
  rig.m.keyboard.press(Keystroke::character('8'));

  undock(rig.g);

  EXPECT_EQ(s.pieceY[2], 120);
  // Undocking changes only the row. The x stays at the stall's 172, one pixel left of the mark at
  // 173.
  EXPECT_EQ(s.pieceX[2], 172);
  EXPECT_EQ(s.sellerOf[2], 4);
  EXPECT_EQ(s.pieceFrame[2], 1);
  EXPECT_FALSE(rig.m.keyboard.hasWaiting());
  EXPECT_TRUE(rig.areaIs(172, 163, 11, 15, 0));
  EXPECT_TRUE(rig.areaIs(172, 120, 11, 15, 1)) << "back to pieceImageA on the field";
}

TEST(RufPrice, AShorterPriceLeavesNoTail) {
  RoadRig rig;
  State& s = rig.s();
  // showRufPrice works for the seller in itemIndex.
  s.itemIndex = 6;
  s.rufPrice[6] = 38;
  showRufPrice(rig.g);
  EXPECT_EQ(rig.textRow(20).substr(33, 3), "38 ");
  s.rufPrice[6] = 0;
  showRufPrice(rig.g);
  // Going from two digits to one, the old 8 must be blanked out, or the row would read 08.
  EXPECT_EQ(rig.textRow(20).substr(33, 3), "0  ");
  // sellerCol counts columns from 1, so it is one more than the string index 33.
  EXPECT_EQ(s.sellerCol, 34);
}

struct BuyCase {
  const char* name;
  int co;
  std::vector<int> fullSlots;  // slots already holding a Ruf
  Int price;
  Int cash;
  Int cashAfter;
  Int bought;
};

// The charge is the price times the number of empty slots: 1200 - 5 * 12 = 1140, and with slots 2
// and 4 full 500 - 3 * 10 = 470. The last case goes into debt: 100 - 5 * 35 = -75.
const BuyCase kBuyCases[] = {
    {"five empty slots", 1, {}, 12, 1200, 1140, 5},
    {"company 2 fills its own slots", 2, {}, 9, 100, 55, 5},
    {"two slots still full", 1, {2, 4}, 10, 500, 470, 3},
    {"all slots full", 2, {6, 7, 8, 9, 10}, 33, 300, 300, 0},
    {"more than a fifth of the cash", 1, {}, 35, 100, -75, 5},
};

// buyRufs does not look at the cash. Docking asks for the price of one Ruf only, so a purchase of
// five can take the company below zero.
TEST(RufBuying, OneRufPerEmptySlotWhateverTheCash) {
  for (const BuyCase& c : kBuyCases) {
    SCOPED_TRACE(c.name);
    RoadRig rig;
    State& s = rig.s();
    s.co = static_cast<Int>(c.co);
    s.itemIndex = 3;
    s.rufPrice[3] = c.price;
    s.cash(c.co) = c.cash;
    for (int i : c.fullSlots) {
      // A rufX other than 0 marks a slot as full. The x differs from slot to slot, so a Ruf that
      // was moved or overwritten is noticed.
      s.rufX[i] = static_cast<Int>(20 + i);
      s.rufY[i] = 100;
    }
    DrawReplay replay(rig.g);

    buyRufs(rig.g);

    EXPECT_EQ(s.cash(c.co), c.cashAfter);
    EXPECT_EQ(s.rufsBought(c.co), c.bought);
    EXPECT_EQ(s.costPerRuf(c.co), c.price) << "set even when nothing was bought";
    // The list of draws to replay: one of 290 and one of 29 for each Ruf bought, none for a slot
    // that was full.
    std::vector<int> ns;
    for (int n = 0; n < c.bought; ++n) {
      ns.push_back(290);
      ns.push_back(29);
    }
    const std::vector<Int> draws = replay.draws(ns);
    EXPECT_EQ(replay.valuesTaken(), 2 * c.bought);
    std::size_t d = 0;
    // The company's own slots: 1..5 for company 1, 6..10 for company 2.
    for (int i = 5 * c.co - 4; i <= 5 * c.co; ++i) {
      SCOPED_TRACE(i);
      const bool wasFull =
          std::find(c.fullSlots.begin(), c.fullSlots.end(), i) != c.fullSlots.end();
      if (wasFull) {
        EXPECT_EQ(s.rufX[i], 20 + i);
        continue;
      }
      // The x is drawn first, then the y.
      EXPECT_EQ(s.rufX[i], draws[d] + 11);
      EXPECT_EQ(s.rufY[i], draws[d + 1] + 95);
      EXPECT_TRUE(rig.areaIs(s.rufX[i], s.rufY[i], 5, 5, 3));
      // Moves on only for slots that were filled, since full ones used no draws.
      d += 2;
    }
    // The same slot formula for company 3 - co: 6..10 when company 1 buys, 1..5 when company 2
    // does.
    for (int i = 15 - 5 * c.co - 4; i <= 15 - 5 * c.co; ++i) {
      EXPECT_EQ(s.rufX[i], 0) << "the other company's slots stay empty";
    }
  }
}

TEST(RufBuying, TwoPurchasesKeepTheLaterPriceAndTheSum) {
  RoadRig rig;
  State& s = rig.s();
  s.co = 1;
  s.itemIndex = 2;
  s.rufPrice[2] = 7;
  buyRufs(rig.g);
  // Fetching empties slots 1 and 3, which are then the only ones the second purchase can fill.
  pickUpRuf(rig.g, 1);
  pickUpRuf(rig.g, 3);
  s.itemIndex = 4;
  s.rufPrice[4] = 15;
  buyRufs(rig.g);

  EXPECT_EQ(s.rufsBought(1), 7);
  // The cost is the last price paid, 15, not an average, while the count adds up to 5 + 2 = 7.
  EXPECT_EQ(s.costPerRuf(1), 15);
  EXPECT_EQ(s.cash(1), 1200 - 5 * 7 - 2 * 15);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_NE(s.rufX[i], 0);
  }
}

TEST(RufFetching, TheRufGoesIntoTheStoreAndPullsTheQuality) {
  struct Case {
    Real quality;
    Int rufQuality;
    Real qualityAfter;
  };
  // Each Ruf fetched moves the company's quality one sixtieth of the way to the Ruf quality. From
  // 2 towards 3 that is 2 + 1/60 = 2.0167; from 2.5 towards 1 it is 2.5 - 1.5/60 = 2.475. Equal
  // values stay put.
  const Case cases[] = {
      {2.0f, 2, 2.0f}, {2.0f, 3, 2.0166667f}, {2.0f, 1, 1.9833333f},
      {1.0f, 1, 1.0f}, {3.0f, 3, 3.0f},       {2.5f, 1, 2.475f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rufQuality);
    RoadRig rig;
    State& s = rig.s();
    s.co = 2;
    s.quality[2] = c.quality;
    s.rufQuality[2] = c.rufQuality;
    // Six held fill the first column of the grid, so the next one has to start the second.
    s.rufsHeld(2) = 6;
    s.rufX[8] = 150;
    s.rufY[8] = 110;
    // Put on the screen first, so that the check for colour 0 afterwards proves an erasure.
    rig.m.screen.putImage(150, 110, s.rufSprite);

    pickUpRuf(rig.g, 8);

    EXPECT_EQ(s.rufX[8], 0);
    EXPECT_EQ(s.rufY[8], 0);
    EXPECT_EQ(s.rufsHeld(2), 7);
    EXPECT_FLOAT_EQ(s.quality[2], c.qualityAfter);
    EXPECT_TRUE(rig.areaIs(150, 110, 5, 5, 0));
    // The seventh Ruf opens the second column of company 2's grid, at the bottom.
    EXPECT_EQ(rig.pixel(324 - 28, 47), 3);
  }
}

// A company docked at seller 3 (quality 2) before its first purchase, as the tick loop finds
// it when its haggling pass comes round.
struct HaggleRig : RoadRig {
  // The default y of 163 has the piece in the stall. Passing 120 makes a company that has walked
  // out while still bound to the seller. haggle takes company and seller from co and itemIndex, so
  // both are set here.
  explicit HaggleRig(Int price, Int y = 163) {
    State& st = s();
    st.co = 1;
    st.itemIndex = 3;
    st.sellerOf[1] = 3;
    st.rufPrice[3] = price;
    st.pieceX[1] = 123;
    st.pieceY[1] = y;
  }
};

TEST(RufHaggling, ThePriceDropsByOneWhileTheSellerStays) {
  HaggleRig rig(20);
  // n is 0.5 x 19 + 5 = 14.5, which rounds up to 15.
  ASSERT_TRUE(test::steerDraws(
      rig.g, [](Game& g) { return test::peekFNR(g, 15) != 2 && test::peekFNR(g, 14) == 2; }));
  // The steering makes FNR(14) give 2, which would close the seller, and FNR(15) something else.
  // The seller staying therefore shows that 14.5 went up; rounding halves to the even number would
  // give 14.
  haggle(rig.g);
  EXPECT_EQ(rig.s().rufPrice[3], 19);
  EXPECT_EQ(rig.s().sellerOf[1], 3);
  EXPECT_EQ(rig.textRow(20).substr(15, 3), "19 ");
  EXPECT_EQ(rig.s().rufSurcharge, 0);
}

TEST(RufHaggling, TheSellerClosesOnADrawOfTwo) {
  HaggleRig rig(10);
  // n is 0.5 x 9 + 5 = 9.5: halves go up, so the draw is FNR(10), not FNR(9).
  ASSERT_TRUE(test::steerDraws(
      rig.g, [](Game& g) { return test::peekFNR(g, 10) == 2 && test::peekFNR(g, 9) != 2; }));
  // The price falls to 9 first, and n comes from that new price. 9.5 becomes 10 by either way of
  // rounding halves, so this case only rules out cutting off the fraction.
  haggle(rig.g);
  EXPECT_EQ(rig.s().rufPrice[3], 0);
  EXPECT_EQ(rig.s().sellerOf[1], 0);
  EXPECT_EQ(rig.s().pieceY[1], 163) << "the piece stays in the closed stall";
  EXPECT_EQ(rig.textRow(20).substr(15, 3), "0  ");
}

TEST(RufHaggling, AtPriceOneTheSellerClosesWhateverTheDraw) {
  HaggleRig rig(1);
  // At price 0 n is 5. The draw is kept away from 2, so the closing can come only from the price
  // having reached zero.
  ASSERT_TRUE(test::steerDraws(rig.g, [](Game& g) { return test::peekFNR(g, 5) != 2; }));
  DrawReplay replay(rig.g);
  haggle(rig.g);
  EXPECT_EQ(rig.s().rufPrice[3], 0);
  EXPECT_EQ(rig.s().sellerOf[1], 0);
  EXPECT_EQ(replay.valuesTaken(), 1) << "the draw is made even at price 0";
}

TEST(RufHaggling, AWalkedAwayCompanyIsReleasedAndTheSellerPricedAfresh) {
  // Both outcomes of the closing draw must end alike, because the fresh price is set after it and
  // replaces a price of 0.
  for (const bool closesToo : {false, true}) {
    SCOPED_TRACE(closesToo ? "the seller closes in the same step" : "the seller stays");
    HaggleRig rig(12, 120);
    rig.s().rufSurcharge = 2;
    // n is 0.5 x 11 + 5 = 10.5, rounded to 11.
    ASSERT_TRUE(test::steerDraws(
        rig.g, [closesToo](Game& g) { return (test::peekFNR(g, 11) == 2) == closesToo; }));
    DrawReplay replay(rig.g);

    haggle(rig.g);

    // The closing draw comes first, with n = 11, then the pricing draw of 9.
    const std::vector<Int> draws = replay.draws({11, 9});
    // Quality 2: 2 ^ 3.1 is about 8.574, so the fresh price is 9 + the draw + the surcharge.
    EXPECT_EQ(rig.s().rufPrice[3], 9 + draws[1] + 2);
    EXPECT_EQ(rig.s().sellerOf[1], 0);
    EXPECT_EQ(rig.s().rufSurcharge, 3);
    EXPECT_EQ(replay.valuesTaken(), 2);
  }
}

// What the speaker played, as (frequency, length) pairs, wherever it started.
std::vector<std::pair<int, PitTicks>> sounds(const RoadRig& rig) {
  // Start times are left out, so two rigs can be compared even if their sounds began at different
  // moments.
  std::vector<std::pair<int, PitTicks>> out;
  for (const ToneSpan& t : rig.host.timeline()) {
    out.emplace_back(t.frequency, t.end - t.start);
  }
  return out;
}

TEST(RufSounds, EachActionHasItsOwnSound) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below must not capture anything and get the rig as
    // their argument.
    void (*act)(RoadRig&);
    const char* tune;  // the music string played, or
    int tone;          // one tone of one clock tick
  };
  const Case cases[] = {
      {"docking plays its tune",
       [](RoadRig& r) {
         openAll(r, 12);
         standAtSeller(r, 1, 2);
         tryDock(r.g);
       },
       "l25n55", 0},
      {"haggling beeps low",
       [](RoadRig& r) {
         State& s = r.s();
         s.co = 1;
         s.itemIndex = 2;
         s.sellerOf[1] = 2;
         s.rufPrice[2] = 9;
         // In the stall, so the pass lowers the price instead of releasing the company.
         s.pieceY[1] = 163;
         haggle(r.g);
       },
       nullptr, 800},
      {"fetching a Ruf beeps high",
       [](RoadRig& r) {
         r.s().co = 1;
         r.s().rufX[2] = 50;
         r.s().rufY[2] = 100;
         pickUpRuf(r.g, 2);
       },
       nullptr, 2000},
      {"buying is silent",
       [](RoadRig& r) {
         r.s().co = 2;
         r.s().itemIndex = 4;
         r.s().rufPrice[4] = 10;
         buyRufs(r.g);
       },
       nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadRig rig;
    c.act(rig);
    std::vector<std::pair<int, PitTicks>> expected;
    // The expected notes come from playing the same string on a second rig, so no frequencies or
    // lengths need repeating here. With neither tune nor tone the list stays empty, which means
    // silence.
    if (c.tune != nullptr) {
      RoadRig alone;
      alone.m.speaker.playMusic(c.tune);
      expected = sounds(alone);
    } else if (c.tone != 0) {
      expected = {{c.tone, kClockTick}};
    }
    // The whole list is compared, so an extra sound fails the test as much as a wrong one.
    EXPECT_EQ(sounds(rig), expected);
  }
}

TEST(RufPricing, NearestIntegerOfTheQualityPowerTheDrawAndTheSurcharge) {
  struct Case {
    int seller;
    int draw;
    Int surcharge;
    Int price;
  };
  // Sellers 2, 3 and 1 have the qualities 1, 2 and 3.
  const Case cases[] = {
      {2, 1, 0, 2},  {2, 9, 0, 10}, {3, 1, 0, 10}, {3, 9, 0, 18},
      {1, 1, 0, 31}, {1, 9, 0, 39}, {3, 4, 9, 22}, {1, 5, 10, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seller " << c.seller << " draw " << c.draw);
    RoadRig rig;
    rig.s().itemIndex = static_cast<Int>(c.seller);
    rig.s().rufSurcharge = c.surcharge;
    // Fixes the next draw of 9, the one priceSeller makes.
    ASSERT_TRUE(test::steerFNR(rig.g, 9, c.draw));
    priceSeller(rig.g);
    EXPECT_EQ(rig.s().rufPrice[c.seller], c.price);
  }
}

TEST(RufPricing, AllSixSellersArePricedLeftToRight) {
  RoadRig rig;
  DrawReplay replay(rig.g);
  priceAllSellers(rig.g);
  const std::vector<Int> d = replay.draws({9, 9, 9, 9, 9, 9});
  // The rounded quality powers by seller number; index 0 is a filler because sellers count from 1.
  // The qualities 3, 1, 2, 2, 1, 3 read the same from both ends.
  const int base[7] = {0, 30, 1, 9, 9, 1, 30};
  std::string row = rig.textRow(20);
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    const Int price = rig.s().rufPrice[k];
    // The k-th draw belongs to seller k, so another pricing order would give wrong sums. The
    // surcharge is still 0 and adds nothing.
    EXPECT_EQ(price, base[k] + d[k - 1]);
    const std::string shown = std::to_string(price);
    // Compares just as many characters as the price has digits, since sellers 2 and 5 can have one
    // or two.
    EXPECT_EQ(row.substr(static_cast<std::size_t>(6 * k - 3), shown.size()), shown);
  }
}

}  // namespace
}  // namespace zf
