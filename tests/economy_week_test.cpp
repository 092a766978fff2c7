// The week cycle: the week end's resets, what carries into the next week, the play field's
// set-up, the week clock's place and a save asked for in the prediction machine.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "controls/dispatcher.h"
#include "economy/week.h"
#include "frame/startup.h"
#include "startup/tables.h"
#include "support/images.h"
#include "support/random_draws.h"
#include "support/test_host.h"

namespace zf {
namespace {

using test::drawFrom;

using test::solidImage;

// A fresh Beginner game's tables, with plain images so that the screen tells them apart.
struct WeekRig : test::Rig {
  explicit WeekRig(std::string_view keys = "") : Rig(keys) {
    State& st = g.s;
    // The start-up's own set-up: its tuning constants first, then the tables.
    setTuningConstants(g);
    setUpTables(g);
    st.hyamSprite = solidImage(63, 21, 1);
    st.store1Picture = solidImage(121, 63, 2);
    st.store2Picture = solidImage(121, 63, 1);
    st.spotSprite = solidImage(10, 16, 2);
    st.markerSprite = solidImage(7, 7, 3);
    st.rufStallSprite = solidImage(32, 43, 1);
    st.groundLineSprite = solidImage(105, 1, 3);
    st.pieceImageA = solidImage(11, 15, 1);
    st.pieceImageB = solidImage(11, 15, 2);
    st.paintDot = solidImage(2, 2, 3);
    st.rufSprite = solidImage(5, 5, 3);
    st.paintCanSprite = solidImage(11, 13, 2);
    st.bannerSprite = solidImage(24, 8, 1);
  }
  State& s() { return g.s; }
  int pixel(int x, int y) const { return m.screen.pointColour(x, y); }
  // The week end as the tick loop makes it.
  void endWeek() {
    s().weekNumber = static_cast<Int>(s().weekNumber + 1);
    s().tick = 0;
    weekEnd(g);
  }
  // Both players leave the machine: the tick loop closes it and the field is set up again.
  void leaveMachine() {
    s().whatIfLeft[1] = 0;
    s().whatIfLeft[2] = 0;
    s().whatIfDone = 0;
    s().whatIfMode = 0;
    s().tick = 1;
    setUpWeek(g);
  }
};

// ---------------------------------------------------------------------------------------
// The play field's set-up

TEST(SetUpWeek, PiecesPricesAndCashStandReady) {
  WeekRig rig;
  State& s = rig.s();
  s.price(2) = 55;
  s.cash(2) = -20;
  setUpWeek(rig.g);
  EXPECT_EQ(s.pieceX[1], 137);
  EXPECT_EQ(s.pieceX[2], 172);
  for (int co = 1; co <= 2; ++co) {
    EXPECT_EQ(s.pieceY[co], 86);
    EXPECT_EQ(s.pieceFrame[co], 1);
    EXPECT_EQ(s.moveStep[co], 0);
    EXPECT_EQ(rig.pixel(s.pieceX[co], 90), 1);  // image A
    EXPECT_EQ(rig.pixel(s.pieceX[co] + 10, 86), 1);
  }
  EXPECT_EQ(s.baseStep, 6);
  // Bare numbers: the store pictures show on right after the digits.
  EXPECT_EQ(rig.textRow(4).substr(9, 2), "40");
  EXPECT_EQ(rig.textRow(4).substr(30, 2), "55");
  EXPECT_EQ(rig.textRow(24).substr(5, 9), "Cash 1200");
  EXPECT_EQ(rig.textRow(24).substr(26, 7), "Cash-20");
  // The week's paint auction opens 10 dearer than last week's.
  EXPECT_EQ(s.paintBasePrice, 70);
  EXPECT_EQ(s.paintPrice, 70);
  EXPECT_EQ(rig.textRow(14).substr(6, 2), "70");
  for (int k = 1; k <= 6; ++k) {
    EXPECT_GT(s.rufPrice[k], 0);
  }
}

TEST(SetUpWeek, ScenerySpotsStallsAndStores) {
  WeekRig rig;
  setUpWeek(rig.g);
  EXPECT_TRUE(rig.m.screen.graphicsMode());
  EXPECT_EQ(rig.pixel(15, 25), 2);  // store 1
  EXPECT_EQ(rig.pixel(135, 87), 2);
  EXPECT_EQ(rig.pixel(186, 25), 1);  // store 2
  EXPECT_EQ(rig.pixel(306, 87), 1);
  EXPECT_EQ(rig.pixel(0, 62), 3);  // the line under the stores
  EXPECT_EQ(rig.pixel(319, 62), 3);
  EXPECT_EQ(rig.pixel(316, 192), 3);  // ground lines
  EXPECT_EQ(rig.pixel(317, 192), 0);
  EXPECT_EQ(rig.pixel(5, 150), 3);
  for (const int x : {6, 305, 134, 179}) {
    EXPECT_EQ(rig.pixel(x, 70), 2);  // the four spots
  }
  for (const int x : {18, 66, 114, 162, 210, 258}) {
    EXPECT_EQ(rig.pixel(x, 140), 1);  // the six stalls
    EXPECT_EQ(rig.pixel(x + 31, 176), 1);
  }
  EXPECT_EQ(rig.pixel(120, 1), 1);  // the sky's line, x 0..314
  EXPECT_EQ(rig.pixel(315, 1), 0);
}

TEST(SetUpWeek, SixtyStarsDrawnHeightFirst) {
  WeekRig rig;
  Random stars = rig.m.rng;
  setUpWeek(rig.g);
  int checked = 0;
  for (int i = 0; i < 60; ++i) {
    const int y = drawFrom(stars, 65);
    const int x = drawFrom(stars, 300);
    // Stars above the stores and clear of the clock keep their colour.
    const bool clear = y >= 2 && y <= 24 && !(y >= 5 && y <= 11);
    if (clear) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      EXPECT_EQ(rig.pixel(x, y), 2);
      ++checked;
    }
  }
  EXPECT_GT(checked, 5);
}

struct ParityCase {
  Int weekNumber;
  Int parity;
  Int auctioneerX;
};

TEST(SetUpWeek, HyamMightyTakesHisSideByTheWeek) {
  for (const ParityCase c : {ParityCase{0, 0, 30}, {1, 1, 206}, {4, 0, 30}, {7, 1, 206}}) {
    SCOPED_TRACE(c.weekNumber);
    WeekRig rig;
    State& s = rig.s();
    s.weekNumber = c.weekNumber;
    setUpWeek(rig.g);
    EXPECT_EQ(s.weekParity, c.parity);
    EXPECT_EQ(s.auctioneerX, c.auctioneerX);
    EXPECT_EQ(rig.pixel(c.auctioneerX, 105), 1);
    EXPECT_EQ(rig.pixel(c.auctioneerX + 62, 105), 1);
    EXPECT_EQ(rig.pixel(c.auctioneerX - 1, 105), 0);
    EXPECT_EQ(rig.pixel(c.auctioneerX + 63, 105), 0);
    EXPECT_EQ(rig.pixel(2, 105), 0);  // nothing left where he set out
    EXPECT_EQ(rig.textRow(14).substr(static_cast<std::size_t>(22 * c.parity + 6), 2), "70");
  }
}

struct ClockCase {
  Int weekTicks;
  Int clockX;
};

TEST(SetUpWeek, WeekClockStartsByTheWeeksLength) {
  for (const ClockCase c : {ClockCase{15500, 114}, {12000, 155}, {14000, 131}, {15250, 117}}) {
    SCOPED_TRACE(c.weekTicks);
    WeekRig rig;
    rig.s().weekTicks = c.weekTicks;
    setUpWeek(rig.g);
    EXPECT_EQ(rig.s().clockX, c.clockX);
    // The marker is put with XOR: over black it shows 3, over a star 1; either way bit 0.
    for (int y = 5; y <= 11; ++y) {
      for (int x = c.clockX; x <= c.clockX + 6; ++x) {
        EXPECT_EQ(rig.pixel(x, y) & 1, 1) << x << "," << y;
      }
      EXPECT_EQ(rig.pixel(c.clockX - 1, y) & 1, 0);
      EXPECT_EQ(rig.pixel(c.clockX + 7, y) & 1, 0);
    }
  }
}

TEST(SetUpWeek, ClearsTheWeeksFiguresAndKeepsTheRest) {
  WeekRig rig;
  State& s = rig.s();
  for (int co = 1; co <= 2; ++co) {
    s.unitsSold(co) = 11;
    s.rufsBought(co) = 10;
    s.costPerRuf(co) = 9;
    s.advertising(co) = 8;
    s.stock(co) = 7;
    s.rufsHeld(co) = 6;
    s.price(co) = 44;
    s.dirX[co] = static_cast<Int>(co == 1 ? -1 : 1);
    s.dirY[co] = 1;
    s.pieceFrame[co] = 2;
  }
  s.buyerCount = 17;
  s.buyerX = 150;
  s.buyerOldX = 148;
  setUpWeek(rig.g);
  for (int co = 1; co <= 2; ++co) {
    SCOPED_TRACE(co);
    EXPECT_EQ(s.unitsSold(co), 0);
    EXPECT_EQ(s.rufsBought(co), 0);
    EXPECT_EQ(s.costPerRuf(co), 0);
    EXPECT_EQ(s.advertising(co), 0);
    EXPECT_EQ(s.stock(co), 7);
    EXPECT_EQ(s.rufsHeld(co), 6);
    EXPECT_EQ(s.price(co), 44);
    EXPECT_EQ(s.cash(co), 1200);
    EXPECT_EQ(s.dirY[co], 0);
    EXPECT_EQ(s.pieceFrame[co], 1);
  }
  EXPECT_EQ(s.dirX[1], -1);
  EXPECT_EQ(s.dirX[2], 1);
  EXPECT_EQ(s.buyerCount, 0);
  EXPECT_EQ(s.buyerX, 0);
  EXPECT_EQ(s.buyerOldX, 0);
}

// ---------------------------------------------------------------------------------------
// The week end

struct ShorteningCase {
  Int start;
  int weekEnds;
  Int left;
};

TEST(WeekEnd, WeeksShortenBy250DownTo12000) {
  const ShorteningCase cases[] = {
      {15500, 1, 15250}, {15500, 13, 12250}, {15500, 14, 12000}, {15500, 16, 12000},
      {14000, 2, 13500}, {12000, 1, 12000},  {12100, 1, 12000},
  };
  for (const ShorteningCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " after " + std::to_string(c.weekEnds));
    WeekRig rig;
    rig.s().weekTicks = c.start;
    setUpWeek(rig.g);
    for (int w = 0; w < c.weekEnds; ++w) {
      rig.endWeek();
      rig.leaveMachine();
    }
    EXPECT_EQ(rig.s().weekTicks, c.left);
  }
}

// What a week end stops: everything in motion on the field.
TEST(WeekEnd, CallsOffWhatIsInMotion) {
  WeekRig rig;
  State& s = rig.s();
  setUpWeek(rig.g);
  s.auctionActive = 1;
  s.canOffset = -3;
  s.bidTimer = 50;
  s.highBidder = 1;
  s.buyerActive = 1;
  s.buyerStep = 5;
  s.baseStep = 2;
  s.saveRequested = 0;
  for (int co = 1; co <= 2; ++co) {
    s.dirX[co] = 1;
    s.dirY[co] = -1;
    s.moveStep[co] = 6;
    s.sellerOf[co] = static_cast<Int>(co + 2);
    s.conveyorOn[co] = 1;
    s.whatIfLeft[co] = 1;
  }
  for (int i = 1; i <= 10; ++i) {
    s.rufX[i] = static_cast<Int>(20 + 10 * i);
    s.rufY[i] = 100;
  }
  s.pieceX[2] = 250;
  const Int paintBefore = s.paint(1);
  rig.endWeek();

  EXPECT_EQ(s.weekTicks, 15250);
  EXPECT_EQ(s.auctionActive, 0);
  EXPECT_EQ(s.canOffset, 0);
  EXPECT_EQ(s.bidTimer, 0);
  EXPECT_EQ(s.buyerActive, 0);
  EXPECT_EQ(s.buyerStep, 0);
  EXPECT_EQ(s.baseStep, 16);
  EXPECT_EQ(s.auctioneerX, 0);
  EXPECT_EQ(s.paint(1), paintBefore);  // a called-off auction pays nobody
  for (int co = 1; co <= 2; ++co) {
    SCOPED_TRACE(co);
    EXPECT_EQ(s.dirX[co], 0);
    EXPECT_EQ(s.dirY[co], 0);
    EXPECT_EQ(s.moveStep[co], 0);
    EXPECT_EQ(s.sellerOf[co], 0);
    EXPECT_EQ(s.conveyorOn[co], 0);
    EXPECT_EQ(s.whatIfLeft[co], 0);
  }
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(s.rufX[i], 0);
    EXPECT_EQ(s.rufY[i], 0);
  }
  // Parked where no place of the field answers a plunger.
  EXPECT_EQ(s.pieceX[1], 20);
  EXPECT_EQ(s.pieceY[1], 60);
  EXPECT_EQ(s.pieceX[2], 250);
  EXPECT_EQ(s.pieceY[2], 100);
  EXPECT_EQ(s.whatIfMode, 1);
}

// The week end resets the week's events; the newspaper then draws exactly one for the coming
// week, which may set one of them again.
TEST(WeekEnd, ResetsTheEventsBeforeTheNewspaperDrawsOne) {
  WeekRig rig;
  State& s = rig.s();
  setUpWeek(rig.g);
  s.rufSurcharge = 5;
  s.buyersPerWeek = 99;
  s.stormsAllowed = 0;
  // No profit, so no award: the cash moves by the newspaper's grant alone, if any.
  for (int co = 1; co <= 2; ++co) {
    s.price(co) = 0;
  }
  const Int baseBefore = s.paintBasePrice;
  rig.endWeek();

  EXPECT_TRUE(s.rufSurcharge == 0 || s.rufSurcharge == 9) << s.rufSurcharge;
  EXPECT_TRUE(s.buyersPerWeek == 40 || (s.buyersPerWeek >= 6 && s.buyersPerWeek <= 15))
      << s.buyersPerWeek;
  const int cashRise = s.cash(1) - 1200;
  EXPECT_EQ(s.cash(2) - 1200, cashRise);
  const int events = (s.rufSurcharge == 9) + (s.stormsAllowed == 0) + (s.buyersPerWeek != 40) +
                     (s.paintBasePrice == 20) + (cashRise == 50) + (cashRise == 100);
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(s.paintBasePrice == baseBefore || s.paintBasePrice == 20);
}

TEST(WeekEnd, WhatCarriesIntoTheNextWeek) {
  WeekRig rig;
  State& s = rig.s();
  setUpWeek(rig.g);
  for (int co = 1; co <= 2; ++co) {
    s.stock(co) = static_cast<Int>(12 + co);
    s.rufsHeld(co) = static_cast<Int>(3 + co);
    s.quality[co] = 2.25f;
    s.paint(co) = static_cast<Int>(140 + co);
    s.price(co) = static_cast<Int>(45 + co);
    s.conveyorPos[co] = static_cast<Int>(co + 4);
    s.conveyorDir[co] = -1;
  }
  rig.endWeek();
  rig.leaveMachine();
  for (int co = 1; co <= 2; ++co) {
    SCOPED_TRACE(co);
    EXPECT_EQ(s.stock(co), 12 + co);
    EXPECT_EQ(s.rufsHeld(co), 3 + co);
    EXPECT_FLOAT_EQ(s.quality[co], 2.25f);
    EXPECT_EQ(s.paint(co), 140 + co);
    EXPECT_EQ(s.price(co), 45 + co);
    EXPECT_EQ(s.conveyorPos[co], co + 4);
    EXPECT_EQ(s.conveyorDir[co], -1);
    EXPECT_EQ(s.pieceY[co], 86);
  }
  EXPECT_EQ(s.weekNumber, 1);
  EXPECT_EQ(s.weekTicks, 15250);
  EXPECT_EQ(s.auctioneerX, 206);
}

// The store pictures hold what was drawn in the stores, and the next week puts them back.
TEST(WeekEnd, StorePicturesKeepTheShelvesAndShields) {
  WeekRig rig;
  State& s = rig.s();
  setUpWeek(rig.g);
  rig.m.screen.plot(60, 70, 3);   // a dot of paint on store 1's shield
  rig.m.screen.plot(300, 40, 0);  // a mark gone from store 2
  rig.endWeek();
  EXPECT_EQ(s.store1Picture[0], 242);
  EXPECT_EQ(s.store1Picture[1], 63);
  rig.leaveMachine();
  EXPECT_EQ(rig.pixel(60, 70), 3);
  EXPECT_EQ(rig.pixel(61, 70), 2);
  EXPECT_EQ(rig.pixel(300, 40), 0);
  EXPECT_EQ(rig.pixel(299, 40), 1);
}

TEST(WeekEnd, ErasePieceTakesTheImageOnScreen) {
  for (const Int frame : {Int{1}, Int{2}}) {
    SCOPED_TRACE(frame);
    WeekRig rig;
    State& s = rig.s();
    rig.m.screen.enterGraphicsMode();
    s.pieceX[2] = 200;
    s.pieceY[2] = 100;
    s.pieceFrame[2] = frame;
    rig.m.screen.putImage(200, 100, frame == 1 ? s.pieceImageA : s.pieceImageB);
    erasePiece(rig.g, 2);
    for (int y = 100; y < 115; ++y) {
      for (int x = 200; x < 211; ++x) {
        EXPECT_EQ(rig.pixel(x, y), 0);
      }
    }
  }
}

TEST(WeekEnd, SaveStorePicturesCopiesBothStoreAreas) {
  WeekRig rig;
  State& s = rig.s();
  Screen& screen = rig.m.screen;
  screen.enterGraphicsMode();
  screen.plot(15, 25, 3);
  screen.plot(135, 87, 2);
  screen.plot(186, 25, 1);
  screen.plot(306, 87, 3);
  screen.plot(14, 25, 3);  // just outside store 1
  saveStorePictures(rig.g);
  screen.clearScreen();
  screen.putImage(0, 0, s.store1Picture, PutAction::Pset);
  screen.putImage(150, 100, s.store2Picture, PutAction::Pset);
  EXPECT_EQ(rig.pixel(0, 0), 3);
  EXPECT_EQ(rig.pixel(120, 62), 2);
  EXPECT_EQ(rig.pixel(121, 62), 0);
  EXPECT_EQ(rig.pixel(150, 100), 1);
  EXPECT_EQ(rig.pixel(270, 162), 3);
}

// ---------------------------------------------------------------------------------------
// Keys in the machine and the new week

struct MachineKeyCase {
  char key;
  int co;
  Int dirX, dirY;  // what the new week leaves
};

// Left and right keys pressed in the machine set a piece going in the new week; up and down
// are forgotten there.
TEST(WeekEnd, HorizontalDirectionFromTheMachineIsKept) {
  const MachineKeyCase cases[] = {
      {'a', 1, -1, 0}, {'d', 1, 1, 0}, {'x', 1, 0, 0}, {'w', 1, 0, 0},
      {'4', 2, -1, 0}, {'6', 2, 1, 0}, {'2', 2, 0, 0}, {'8', 2, 0, 0},
  };
  for (const MachineKeyCase& c : cases) {
    SCOPED_TRACE(c.key);
    WeekRig rig;
    State& s = rig.s();
    setUpWeek(rig.g);
    rig.endWeek();
    rig.m.keyboard.press(Keystroke::character(c.key));
    dispatchTick(rig.g);
    rig.leaveMachine();
    EXPECT_EQ(s.dirX[c.co], c.dirX);
    EXPECT_EQ(s.dirY[c.co], c.dirY);
    EXPECT_EQ(s.dirX[3 - c.co], 0);
  }
}

// ---------------------------------------------------------------------------------------
// A save asked for while the machine is open

TEST(WeekSave, RequestSurvivesTheNewWeek) {
  WeekRig rig;
  rig.s().saveRequested = 1;
  setUpWeek(rig.g);
  EXPECT_EQ(rig.s().saveRequested, 1);
}

TEST(WeekSave, SaveKeyInTheMachineIsWrittenAtTheNextWeekEnd) {
  WeekRig rig;
  State& s = rig.s();
  const auto dataFile = rig.folder.path() / "data";
  s.weekNumber = 1;  // the coming week end is an even one: no survey, no launch
  setUpWeek(rig.g);
  rig.endWeek();
  ASSERT_EQ(s.whatIfMode, 1);

  rig.m.keyboard.press(Keystroke::character('('));
  dispatchTick(rig.g);
  EXPECT_EQ(s.saveRequested, 1);
  EXPECT_EQ(s.tick, 0);
  EXPECT_FALSE(std::filesystem::exists(dataFile));

  // Both leave; the new week runs from its price entry to its set-up.
  s.whatIfLeft[1] = 0;
  s.whatIfLeft[2] = 0;
  s.whatIfMode = 0;
  s.tick = 1;
  newWeek(rig.g);
  EXPECT_EQ(s.saveRequested, 1);
  EXPECT_FALSE(std::filesystem::exists(dataFile));

  // A whole week of passes, counted as the tick loop counts them.
  while (s.tick != s.weekTicks) {
    dispatchTick(rig.g);
    s.tick = static_cast<Int>(s.tick + 1);
  }
  rig.endWeek();
  EXPECT_EQ(s.saveRequested, 0);
  EXPECT_TRUE(std::filesystem::exists(dataFile));
}

}  // namespace
}  // namespace zf
