// The paint auction: the waiting can, the creep after a bid, the win, the price through a week.
#include <gtest/gtest.h>

#include <algorithm>

#include "economy/week.h"
#include "field/auction.h"
#include "field/plunger.h"
#include "frame/startup.h"
#include "frame/tick_loop.h"
#include "host/headless/headless_host.h"
#include "platform/numbers.h"
#include "startup/pictures.h"
#include "startup/tables.h"
#include "support/test_host.h"

namespace zf {
namespace {

constexpr int kCanW = 11;
constexpr int kCanH = 13;

// A can with every pixel set, so that where it stands can be read off the screen.
Image solidCan() {
  Image can(imageWords(kCanW, kCanH), 0);
  can[0] = 2 * kCanW;
  can[1] = kCanH;
  std::fill(can.begin() + 2, can.end(), static_cast<std::int16_t>(-1));
  return can;
}

struct AuctionRig : test::Rig {
  explicit AuctionRig(int parity = 0) {
    State& s = g.s;
    s.weekParity = static_cast<Int>(parity);
    s.auctioneerX = static_cast<Int>(176 * parity + 30);
    s.paintCanSprite = solidCan();
    s.bidStepInterval = 80;
    s.paintBasePrice = 70;
    s.paintPrice = 70;
    for (int c = 1; c <= 2; ++c) {
      s.cash(c) = 1200;
      s.paint(c) = 50;
    }
    m.screen.enterGraphicsMode();
  }

  // The two steps of a tick-loop pass that drive the can: the clock, then the creep.
  void pass() {
    State& s = g.s;
    if (s.bidTimer > 0) {
      ++s.bidTimer;
    }
    if (intMod(s.bidTimer, s.bidStepInterval) == 1) {
      stepCan(g);
    }
  }

  void bid(int co) {
    g.s.co = static_cast<Int>(co);
    placeBid(g);
  }

  // The x at which the whole can stands on the screen, or -1 when it is not there whole.
  int canOnScreenAt() const {
    for (int x = 0; x + kCanW <= kScreenWidth; ++x) {
      bool whole = true;
      for (int dy = 0; dy < kCanH && whole; ++dy) {
        for (int dx = 0; dx < kCanW && whole; ++dx) {
          whole = m.screen.pointColour(x + dx, 118 + dy) == 3;
        }
      }
      if (whole) {
        return x;
      }
    }
    return -1;
  }

  bool canRowBlank() const {
    for (int y = 118; y < 118 + kCanH; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (m.screen.pointColour(x, y) != 0) {
          return false;
        }
      }
    }
    return true;
  }
};

TEST(PaintAuction, OpensWithTheCanInTheMiddleOfEitherSide) {
  for (int parity : {0, 1}) {
    SCOPED_TRACE(parity);
    AuctionRig rig(parity);
    openAuction(rig.g);
    EXPECT_EQ(rig.g.s.auctionActive, 1);
    EXPECT_EQ(rig.canOnScreenAt(), parity == 0 ? 55 : 231);
    EXPECT_FALSE(rig.host.timeline().empty()) << "the auction's tune";
  }
}

TEST(PaintAuction, WithoutABidTheCanWaitsInTheMiddleUntilTheWeekEnd) {
  AuctionRig rig;
  openAuction(rig.g);
  for (int i = 0; i < 15500; ++i) {
    rig.pass();
  }
  const State& s = rig.g.s;
  // Still open, so the loop's "no auction running" test keeps any other auction out.
  EXPECT_EQ(s.auctionActive, 1);
  EXPECT_EQ(s.bidTimer, 0);
  EXPECT_EQ(s.canOffset, 0);
  EXPECT_EQ(rig.canOnScreenAt(), 55);
  // The week end takes the can off once more; nobody wins or pays.
  toggleCan(rig.g);
  EXPECT_TRUE(rig.canRowBlank());
  EXPECT_EQ(s.auctionActive, 1) << "the week end itself clears the flags";
  for (int c = 1; c <= 2; ++c) {
    EXPECT_EQ(s.figure[c][kPaint], 50);
    EXPECT_EQ(s.figure[c][kCash], 1200);
  }
}

// Auctions opened in a week of play with nobody at the keys, counted by their tunes.
int auctionTunesInAWeek(bool openBeforePlay) {
  test::TempFolder folder;
  HeadlessOptions options;
  options.gameFolder = folder.path();
  options.polls = 15000;  // one poll a pass, nearly the whole Beginner week
  options.keepTimeline = true;
  HeadlessHost host(options);
  Machine m(host);
  Game g(m);
  setTuningConstants(g);
  setUpTables(g);
  loadPictures(g);
  setUpWeek(g);
  if (openBeforePlay) {
    openAuction(g);
  }
  EXPECT_THROW(tickLoop(g), HostEndsRun);
  EXPECT_EQ(g.s.weekNumber, 0) << "still the first week";
  EXPECT_EQ(g.s.auctionActive, 1);
  EXPECT_EQ(g.s.canOffset, 0);
  // The tune's first note: N47 for a twelfth, 84 units of tone.
  int tunes = 0;
  for (const ToneSpan& t : host.timeline()) {
    if (t.frequency == 932 && t.end - t.start == 84 * kSoundUnit) {
      ++tunes;
    }
  }
  return tunes;
}

TEST(PaintAuction, AnAuctionNobodyBidsAtKeepsAnyOtherOutForTheRestOfTheWeek) {
  EXPECT_EQ(auctionTunesInAWeek(false), 1) << "the week's first auction, then no other";
  EXPECT_EQ(auctionTunesInAWeek(true), 1) << "only the one opened before play";
}

struct WinCase {
  int parity;
  int bidder;
};

class PaintAuctionWin : public testing::TestWithParam<WinCase> {};

TEST_P(PaintAuctionWin, TheCanCreepsToTheBidderWhoWins1119PassesAfterTheBid) {
  const WinCase c = GetParam();
  AuctionRig rig(c.parity);
  State& s = rig.g.s;
  openAuction(rig.g);
  const int middle = c.parity == 0 ? 55 : 231;
  const int toward = c.bidder == 1 ? -1 : 1;
  const int other = 3 - c.bidder;

  // The bid comes in a pass before that pass's clock step.
  rig.bid(c.bidder);
  EXPECT_EQ(s.paintPrice, 75);
  EXPECT_EQ(s.highBidder, c.bidder);
  rig.pass();
  int steps = 0;
  for (int passes = 1; passes < 1119; ++passes) {
    rig.pass();
    const int expectedSteps = passes < 79 ? 0 : (passes - 79) / 80 + 1;
    if (expectedSteps != steps) {
      steps = expectedSteps;
      ASSERT_EQ(s.canOffset, toward * steps) << "pass " << passes;
      ASSERT_EQ(rig.canOnScreenAt(), middle + 2 * toward * steps) << "pass " << passes;
    }
    ASSERT_EQ(s.auctionActive, 1) << "pass " << passes;
  }
  EXPECT_EQ(steps, 13);
  EXPECT_EQ(s.canOffset, 13 * toward);
  rig.pass();  // pass 1119 after the bid: the fourteenth step
  EXPECT_EQ(s.auctionActive, 0);
  EXPECT_EQ(s.bidTimer, 0);
  EXPECT_EQ(s.canOffset, 0);
  EXPECT_EQ(s.co, c.bidder);
  EXPECT_EQ(s.figure[c.bidder][kPaint], 200);
  EXPECT_EQ(s.figure[c.bidder][kCash], 1200 - 75);
  EXPECT_EQ(s.figure[other][kPaint], 50);
  EXPECT_EQ(s.figure[other][kCash], 1200);
  EXPECT_TRUE(rig.canRowBlank()) << "the can has gone";
  EXPECT_EQ(s.paintPrice, 75) << "the final price stays";
  // Later passes do nothing more.
  for (int i = 0; i < 500; ++i) {
    rig.pass();
  }
  EXPECT_EQ(s.figure[c.bidder][kPaint], 200);
}

INSTANTIATE_TEST_SUITE_P(BothSidesBothBidders, PaintAuctionWin,
                         testing::Values(WinCase{0, 1}, WinCase{0, 2}, WinCase{1, 1},
                                         WinCase{1, 2}));

TEST(PaintAuction, TheWinSoundsAndTheCreepTicks) {
  AuctionRig rig;
  openAuction(rig.g);
  const std::size_t afterTune = rig.host.timeline().size();
  rig.bid(2);
  for (int i = 0; i < 1120; ++i) {
    rig.pass();
  }
  std::vector<int> tones;
  for (std::size_t i = afterTune; i < rig.host.timeline().size(); ++i) {
    const ToneSpan& t = rig.host.timeline()[i];
    if (t.frequency != 0) {
      tones.push_back(t.frequency);
    }
  }
  std::vector<int> expected = {800};
  expected.insert(expected.end(), 14, 8000);
  expected.push_back(800);
  expected.push_back(1600);
  EXPECT_EQ(tones, expected);
}

TEST(PaintAuction, ANewBidFetchesTheCanBackAndRaisesThePrice) {
  AuctionRig rig;
  State& s = rig.g.s;
  openAuction(rig.g);
  rig.bid(1);
  for (int i = 0; i < 500; ++i) {
    rig.pass();
  }
  EXPECT_EQ(s.canOffset, -6);
  rig.bid(1);  // a company may outbid itself
  EXPECT_EQ(s.canOffset, 0);
  EXPECT_EQ(rig.canOnScreenAt(), 55);
  EXPECT_EQ(s.bidTimer, 1);
  EXPECT_EQ(s.paintPrice, 80);
  rig.bid(2);
  EXPECT_EQ(s.highBidder, 2);
  EXPECT_EQ(s.paintPrice, 85);
  for (int i = 0; i < 1120; ++i) {
    rig.pass();
  }
  EXPECT_EQ(s.figure[2][kCash], 1200 - 85);
  EXPECT_EQ(s.figure[1][kCash], 1200);
}

TEST(PaintAuction, ABidWithNoAuctionDoesNothing) {
  AuctionRig rig;
  rig.bid(1);
  EXPECT_EQ(rig.g.s.paintPrice, 70);
  EXPECT_EQ(rig.g.s.bidTimer, 0);
  EXPECT_TRUE(rig.canRowBlank());
}

TEST(PaintAuction, CashEqualToThePriceMayBidAndGoesIntoDebtOnWinning) {
  AuctionRig rig;
  State& s = rig.g.s;
  s.cash(1) = 70;
  s.co = 1;
  // The piece at company 1's bid spot in front of Hyam Mighty.
  s.pieceX[1] = static_cast<Int>(s.auctioneerX + 5);
  s.pieceY[1] = 90;
  openAuction(rig.g);
  plungerAction(rig.g);
  ASSERT_EQ(s.bidTimer, 1) << "the plunger bids at cash equal to the price";
  ASSERT_EQ(s.paintPrice, 75);
  for (int i = 0; i < 1120; ++i) {
    rig.pass();
  }
  EXPECT_EQ(s.figure[1][kCash], -5);
  EXPECT_EQ(s.figure[1][kPaint], 200);
  // With cash now below the price, a press at the spot in a new auction is no bid.
  openAuction(rig.g);
  s.co = 1;
  plungerAction(rig.g);
  EXPECT_EQ(s.bidTimer, 0);
  EXPECT_EQ(s.paintPrice, 75);
}

TEST(PaintAuction, ASecondAuctionOfTheWeekOpensAtTheLastPrice) {
  AuctionRig rig;
  State& s = rig.g.s;
  openAuction(rig.g);
  rig.bid(1);
  rig.bid(2);
  for (int i = 0; i < 1120; ++i) {
    rig.pass();
  }
  ASSERT_EQ(s.auctionActive, 0);
  openAuction(rig.g);
  EXPECT_EQ(s.paintPrice, 80);
  rig.bid(1);
  EXPECT_EQ(s.paintPrice, 85);
  EXPECT_EQ(s.paintBasePrice, 70);
}

TEST(PaintAuction, TheWeeksOpeningPriceRisesByTenWhateverTheAuctionsFetched) {
  AuctionRig rig;
  State& s = rig.g.s;
  s.paintBasePrice = 60;
  newAuctionPrice(rig.g);
  EXPECT_EQ(s.paintPrice, 70);
  s.paintPrice = 135;  // the week's auctions went high
  newAuctionPrice(rig.g);
  EXPECT_EQ(s.paintPrice, 80);
  s.paintBasePrice = 20;  // the newspaper's cheap paint
  newAuctionPrice(rig.g);
  EXPECT_EQ(s.paintPrice, 30);
  EXPECT_EQ(s.paintBasePrice, 30);
}

TEST(PaintAuction, ANewGameOpensTheFirstWeekAt70) {
  test::Rig rig;
  setUpTables(rig.g);
  newAuctionPrice(rig.g);
  EXPECT_EQ(rig.g.s.paintPrice, 70);
}

TEST(PaintAuction, ThePriceShowsBareOnTheAuctioneersSide) {
  for (int parity : {0, 1}) {
    SCOPED_TRACE(parity);
    AuctionRig rig(parity);
    rig.g.s.paintPrice = 85;
    showPaintPrice(rig.g);
    const std::string row = rig.m.screen.textGrid().substr(13 * 41, 40);
    const int column = 22 * parity + 7;
    EXPECT_EQ(row.substr(column - 2, 4), " 85 ");
    EXPECT_EQ(rig.m.screen.cursorRow(), 15);
    EXPECT_EQ(rig.m.screen.cursorColumn(), 1);
  }
}

}  // namespace
}  // namespace zf
