// The plunger: which place of the field answers a press, in the order they are tried, and
// advertising.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "field/plunger.h"
#include "frame/startup.h"
#include "startup/tables.h"
#include "support/images.h"
#include "support/test_host.h"

namespace zf {
namespace {

using test::solidImage;

// A field in mid-week: Hyam Mighty on the left, every seller open, no Ruf on the field.
struct PlungerRig : test::Rig {
  PlungerRig() {
    State& st = g.s;
    // The start-up's own set-up (places, sellers, starting figures), on a cleared screen.
    setTuningConstants(g);
    setUpTables(g);
    m.screen.clearScreen();
    // A price above zero is what makes a seller open; 0 means closed. One price for all six keeps
    // the sums in the tests simple.
    for (int k = 1; k <= 6; ++k) {
      st.rufPrice[k] = 12;
    }
    // With the auctioneer at x 30 the bid spots used below are x 35 for company 1 and x 83 for
    // company 2.
    st.auctioneerX = 30;
    st.paintPrice = 70;
    // Each image is a plain block of one colour, so that a single pixel tells whether it was
    // drawn. The two piece images differ in colour to keep them apart.
    st.pieceImageA = solidImage(11, 15, 1);
    st.pieceImageB = solidImage(11, 15, 2);
    st.markerSprite = solidImage(7, 7, 3);
    st.bannerSprite = solidImage(24, 8, 1);
    st.rufSprite = solidImage(5, 5, 3);
    st.paintCanSprite = solidImage(11, 13, 2);
  }
  State& s() { return g.s; }
  int pixel(int x, int y) const { return m.screen.pointColour(x, y); }
  // The company presses its plunger with its piece at (x, y), as the dispatcher hands over.
  void pressAt(int co, int x, int y) {
    // plungerAction works for the company in s.co, so that is set first. The old position equals
    // the new one and both directions are zero: the piece stands still, and whatever moves it
    // afterwards is the press itself.
    State& st = g.s;
    st.co = static_cast<Int>(co);
    st.pieceX[co] = static_cast<Int>(x);
    st.pieceY[co] = static_cast<Int>(y);
    st.oldX[co] = st.pieceX[co];
    st.oldY[co] = st.pieceY[co];
    st.dirX[co] = 0;
    st.dirY[co] = 0;
    plungerAction(g);
  }
};

// Everything a press can change, to compare before and after.
struct Snapshot {
  // The numbers go into one string with a separator after each, so that 1,23 and 12,3 do not look
  // the same and a failed comparison prints both states.
  explicit Snapshot(PlungerRig& rig) {
    State& s = rig.s();
    for (int co = 1; co <= 2; ++co) {
      for (int r = 1; r <= kFigureRows; ++r) {
        figures += std::to_string(s.figure[co][r]) + ",";
      }
      figures += std::to_string(s.sellerOf[co]) + "," + std::to_string(s.conveyorOn[co]) + "," +
                 std::to_string(s.buyerDeal[co]) + "," + std::to_string(s.pieceY[co]) + "," +
                 std::to_string(s.whatIfLeft[co]) + ";";
    }
    for (int i = 1; i <= 10; ++i) {
      figures += std::to_string(s.rufX[i]) + "," + std::to_string(s.rufY[i]) + ";";
    }
    figures += std::to_string(s.bidTimer) + "," + std::to_string(s.paintPrice);
    // The version stands in for the picture: an equal value before and after is taken to mean that
    // nothing was drawn.
    screenVersion = rig.m.screen.version();
    tones = rig.host.timeline().size();
  }
  std::string figures;
  std::uint64_t screenVersion;
  std::size_t tones;
};

TEST(Plunger, PressFarFromEveryPlaceDoesNothing) {
  const std::pair<int, int> places[] = {{250, 50}, {160, 104}, {300, 127}, {2, 46}};
  for (const int co : {1, 2}) {
    for (const auto& [x, y] : places) {
      SCOPED_TRACE("company " + std::to_string(co) + " at " + std::to_string(x) + "," +
                   std::to_string(y));
      PlungerRig rig;
      // The auction is on, so a bid is among the things these presses could wrongly set off.
      rig.s().auctionActive = 1;
      // The piece is placed before the first snapshot because pieceY is part of it. Otherwise
      // pressAt's own placing would show up as a change.
      rig.s().pieceX[co] = static_cast<Int>(x);
      rig.s().pieceY[co] = static_cast<Int>(y);
      const Snapshot before(rig);
      rig.pressAt(co, x, y);
      const Snapshot after(rig);
      EXPECT_EQ(after.figures, before.figures);
      EXPECT_EQ(after.screenVersion, before.screenVersion);
      EXPECT_EQ(after.tones, before.tones);
    }
  }
}

// ---------------------------------------------------------------------------------------
// The action spots

struct SpotCase {
  // One press and what it should do; x and y are the position of the piece, not of the spot.
  const char* name;
  int co;
  int x, y;
  int kind;  // 0: nothing; 1: the company's conveyor; 2: its advertising
};

// The switches answer at x 5 and 309, the advertising spots at 137 and 177, all at y 74; each pair
// adds up to 314. Reach is under 8 across and under 12 down: x 12 is 7 from the switch and works,
// x 13 is 8 off and does not; y 85 is 11 off and works, y 62 is 12 off and does not.
const SpotCase kSpotCases[] = {
    {"company 1 at its own switch", 1, 5, 74, 1},
    {"company 1 at company 2's switch", 1, 309, 74, 1},
    {"company 2 at its own switch", 2, 309, 74, 1},
    {"company 2 at company 1's switch", 2, 5, 74, 1},
    {"company 1 at its own advertising spot", 1, 137, 74, 2},
    {"company 1 at company 2's advertising spot", 1, 177, 74, 2},
    {"company 2 at its own advertising spot", 2, 177, 74, 2},
    {"company 2 at company 1's advertising spot", 2, 137, 74, 2},
    {"seven pixels right of the switch", 1, 12, 74, 1},
    {"eight pixels right of the switch", 1, 13, 74, 0},
    {"seven pixels left of the mirrored spot", 2, 170, 74, 2},
    {"eleven pixels below", 2, 137, 85, 2},
    {"twelve pixels above", 1, 137, 62, 0},
};

TEST(PlungerSpots, EachKindAnswersAtBothSpotsForThePresser) {
  for (const SpotCase& c : kSpotCases) {
    SCOPED_TRACE(c.name);
    PlungerRig rig;
    State& s = rig.s();
    // Cleared first, so that the kind read below was set by this press.
    s.spotKind = 0;
    rig.pressAt(c.co, c.x, c.y);
    const int other = 3 - c.co;
    EXPECT_EQ(s.spotKind, c.kind);
    // The gain goes to the company that presses, whichever side the spot is on. The other company
    // is checked further down to be untouched.
    EXPECT_EQ(s.conveyorOn[c.co], c.kind == 1 ? 1 : 0);
    EXPECT_EQ(s.advertising(c.co), c.kind == 2 ? 1 : 0);
    // The companies start with 1200, and advertising costs one dollar.
    EXPECT_EQ(s.cash(c.co), c.kind == 2 ? 1199 : 1200);
    EXPECT_EQ(s.conveyorOn[other], 0);
    EXPECT_EQ(s.advertising(other), 0);
    EXPECT_EQ(s.cash(other), 1200);
  }
}

TEST(PlungerSpots, ConveyorLampLightsOnThePressersOwnSwitch) {
  PlungerRig rig;
  rig.pressAt(2, 5, 74);  // at company 1's switch
  // The top left corner of each lamp: company 2's at x 306 is lit, while company 1's at x 7, where
  // the piece stands, stays dark.
  EXPECT_EQ(rig.pixel(306, 65), 3);
  EXPECT_EQ(rig.pixel(7, 65), 0);
}

// ---------------------------------------------------------------------------------------
// Advertising

struct AdvertCase {
  Int cash;
  bool buys;
};

// The limit is a cash of at least 1. Zero and debt are refused without a sound or a change on the
// screen, and exactly 1 is spent down to 0.
TEST(Advertising, NeedsADollar) {
  for (const AdvertCase c : {AdvertCase{-5, false}, {0, false}, {1, true}, {300, true}}) {
    for (const int co : {1, 2}) {
      SCOPED_TRACE("cash " + std::to_string(c.cash) + " company " + std::to_string(co));
      PlungerRig rig;
      State& s = rig.s();
      s.co = static_cast<Int>(co);
      s.cash(co) = c.cash;
      // Starts at 4 rather than 0, so that a refusal that resets the figure would show up as well
      // as a purchase that fails to add one.
      s.buyerDeal[co] = 4;
      const auto before = rig.m.screen.version();
      advertise(rig.g);
      if (!c.buys) {
        EXPECT_EQ(s.cash(co), c.cash);
        EXPECT_EQ(s.advertising(co), 0);
        EXPECT_EQ(s.buyerDeal[co], 4);
        EXPECT_EQ(rig.m.screen.version(), before);
        EXPECT_EQ(rig.host.timeline().size(), 0u);
        continue;
      }
      EXPECT_EQ(s.cash(co), c.cash - 1);
      EXPECT_EQ(s.advertising(co), 1);
      EXPECT_EQ(s.buyerDeal[co], 5);
      EXPECT_EQ(s.buyerDeal[3 - co], 0);
      EXPECT_EQ(rig.tonesOf(4000), 1);
      // The cash line shows the dollar gone; lamp and banner are left as they were.
      const std::string cashText = "Cash" + printedForm(static_cast<Int>(c.cash - 1));
      // The cash line is cut from text row 24, at index 5 for company 1 and 26 for company 2 (21 *
      // co - 16).
      EXPECT_EQ(rig.textRow(24).substr(static_cast<std::size_t>(21 * co - 16), cashText.size()),
                cashText);
      const int lampX = co == 1 ? 135 : 180;
      const int bannerX = co == 1 ? 70 : 238;
      // Sampled a few pixels inside lamp and banner. A call of advertise alone leaves both dark.
      EXPECT_EQ(rig.pixel(lampX + 3, 68), 0);
      EXPECT_EQ(rig.pixel(bannerX + 10, 19), 0);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Rufs, stalls and bids

TEST(PlungerRufs, OnlyTheFirstOwnRufInReachIsPickedUp) {
  // Slots 1..5 belong to company 1 and 6..10 to company 2. A Ruf is matched at (rufX - 3, rufY -
  // 6), so slot 2 is exactly on the piece and still is not taken, being the other company's. Slot
  // 7 is 3 and 4 pixels off, slot 9 is 3 and 6 off; the lower number wins.
  PlungerRig rig;
  State& s = rig.s();
  // Company 2's slots 7 and 9 both lie within reach of (100, 100); a company 1 Ruf too.
  s.rufX[2] = 103;
  s.rufY[2] = 106;
  s.rufX[7] = 106;
  s.rufY[7] = 110;
  s.rufX[9] = 100;
  s.rufY[9] = 100;
  rig.pressAt(2, 100, 100);
  EXPECT_EQ(s.rufX[7], 0);
  EXPECT_EQ(s.rufY[7], 0);
  EXPECT_EQ(s.rufX[9], 100);
  EXPECT_EQ(s.rufX[2], 103);
  EXPECT_EQ(s.rufsHeld(2), 1);
  EXPECT_EQ(s.rufsHeld(1), 0);
}

// A pick-up empties the slot, which is shown by rufX going to 0.
struct ReachCase {
  int dx, dy;  // the piece's corner off (rufX - 3, rufY - 6)
  bool picks;
};

TEST(PlungerRufs, ReachIsUnderEightAcrossAndTwelveDown) {
  for (const ReachCase c : {ReachCase{7, 11, true},
                            {-7, -11, true},
                            {8, 0, false},
                            {0, 12, false},
                            {-8, 0, false},
                            {0, -12, false}}) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    PlungerRig rig;
    State& s = rig.s();
    s.rufX[1] = 200;
    s.rufY[1] = 100;
    // The Ruf at (200, 100) is matched at (197, 94), so dx and dy are the exact distances: 7 and
    // 11 still reach, 8 or 12 on either axis do not.
    rig.pressAt(1, 197 + c.dx, 94 + c.dy);
    EXPECT_EQ(s.rufX[1], c.picks ? 0 : 200);
    EXPECT_EQ(s.rufsHeld(1), c.picks ? 1 : 0);
  }
}

// A Ruf lying on a spot is fetched rather than the spot pressed.
TEST(PlungerRufs, RufComesBeforeTheSpot) {
  PlungerRig rig;
  State& s = rig.s();
  // Matched at (137, 74), which is precisely company 1's advertising spot, so the one press could
  // mean either.
  s.rufX[3] = 140;
  s.rufY[3] = 80;
  rig.pressAt(1, 137, 74);
  EXPECT_EQ(s.rufsHeld(1), 1);
  EXPECT_EQ(s.advertising(1), 0);
  EXPECT_EQ(s.cash(1), 1200);
}

TEST(PlungerStalls, DockedPressBuysAndLeavesTheStall) {
  PlungerRig rig;
  State& s = rig.s();
  // Bound to seller 2, with the piece at y 163, inside the stall. The quality starts at 3 so that
  // taking over the seller's 1 is a visible change.
  s.sellerOf[1] = 2;  // quality 1, price 12
  s.rufQuality[1] = 3;
  rig.pressAt(1, 75, 163);
  EXPECT_EQ(s.itemIndex, 2);
  EXPECT_EQ(s.rufQuality[1], 1);
  EXPECT_EQ(s.rufsBought(1), 5);
  EXPECT_EQ(s.costPerRuf(1), 12);
  // Five empty slots are filled at 12 each, leaving 1140.
  EXPECT_EQ(s.cash(1), 1200 - 5 * 12);
  // Buying also sends the piece back out to y 120, but the binding to the seller remains.
  EXPECT_EQ(s.pieceY[1], 120);
  EXPECT_EQ(s.sellerOf[1], 2);
}

TEST(PlungerStalls, PressInTheDockingRowDocks) {
  // Two rows of the docking strip, 114 being its upper limit; the press at 113 below fails. x 221
  // is the mark of seller 5, who is open, so the row alone decides.
  for (const int y : {114, 127}) {
    SCOPED_TRACE(y);
    PlungerRig rig;
    State& s = rig.s();
    rig.pressAt(2, 221, y);
    EXPECT_EQ(s.sellerOf[2], 5);
    EXPECT_EQ(s.pieceY[2], 163);
  }
  PlungerRig rig;
  rig.pressAt(2, 221, 113);
  EXPECT_EQ(rig.s().sellerOf[2], 0);
}

// `bids` says whether the press should count as a bid; the price on offer is 70 in each case.
struct BidCase {
  const char* name;
  int co;
  int x, y;
  Int cash;
  bool bids;
};

// Here the reach is 8 pixels inclusive on both axes, unlike the action spots: (91, 98) is 8 and 8
// from (83, 90) and bids, y 81 is 9 off and does not. Each company has its own spot, and cash
// equal to the price is enough.
const BidCase kBidCases[] = {
    {"company 1 at its bid spot", 1, 35, 90, 1200, true},
    {"company 2 at its bid spot", 2, 83, 90, 1200, true},
    {"company 1 at company 2's bid spot", 1, 83, 90, 1200, false},
    {"eight pixels off on both axes", 2, 91, 98, 1200, true},
    {"nine pixels above", 1, 35, 81, 1200, false},
    {"cash equal to the price", 1, 35, 90, 70, true},
    {"cash a dollar short", 1, 35, 90, 69, false},
};

TEST(PlungerBids, BidAtTheCompanysSpotWithTheCash) {
  for (const BidCase& c : kBidCases) {
    SCOPED_TRACE(c.name);
    PlungerRig rig;
    State& s = rig.s();
    s.auctionActive = 1;
    s.cash(c.co) = c.cash;
    rig.pressAt(c.co, c.x, c.y);
    // A bid starts the timer at 1 and raises the price by 5, from 70 to 75. A refused one leaves
    // both as they were.
    EXPECT_EQ(s.bidTimer, c.bids ? 1 : 0);
    EXPECT_EQ(s.paintPrice, c.bids ? 75 : 70);
    if (c.bids) {
      EXPECT_EQ(s.highBidder, c.co);
    }
  }
}

// ---------------------------------------------------------------------------------------
// The prediction machine open

TEST(PlungerMachineOpen, PressOnlyRecordsTheLeave) {
  PlungerRig rig;
  State& s = rig.s();
  // With this mode on, a press no longer looks at the field, so the position of the piece does not
  // matter.
  s.whatIfMode = 1;
  rig.m.screen.enterTextMode();
  // Where the week end parks the pieces.
  s.pieceX[2] = 172;
  s.pieceY[2] = 100;
  rig.pressAt(1, 20, 60);
  EXPECT_EQ(s.whatIfLeft[1], 1);
  // One company leaving is not enough; whatIfDone turns to 1 with the second press.
  EXPECT_EQ(s.whatIfDone, 0);
  rig.pressAt(2, 172, 100);
  EXPECT_EQ(s.whatIfLeft[2], 1);
  EXPECT_EQ(s.whatIfDone, 1);
  // Neither press may have reached the ordinary field actions, so cash, conveyors, sellers and
  // Rufs are at their starting values.
  for (int co = 1; co <= 2; ++co) {
    EXPECT_EQ(s.cash(co), 1200);
    EXPECT_EQ(s.conveyorOn[co], 0);
    EXPECT_EQ(s.sellerOf[co], 0);
    EXPECT_EQ(s.rufsHeld(co), 0);
  }
}

}  // namespace
}  // namespace zf
