// The launch: the offer and its keys, the shield test, the flight, the winner and the landing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "host/headless/headless_host.h"
#include "launch/launch.h"
#include "platform/failure.h"
#include "startup/tables.h"
#include "support/test_host.h"

namespace zf {
namespace {

// A ship of the store pictures' size whose every pixel has the colour.
Image solidShip(int colour) {
  Image ship(room::kStorePicture, 0);
  ship[0] = static_cast<std::int16_t>(2 * area::kStore1Picture.width());
  ship[1] = static_cast<std::int16_t>(area::kStore1Picture.height());
  const int byte = colour * 0x55;  // four pixels of the colour
  std::fill(ship.begin() + 2, ship.end(), static_cast<std::int16_t>(byte | (byte << 8)));
  return ship;
}

// FNR(n) as the game draws it from a generator value.
int fnrOf(Random& r, int n) {
  return static_cast<int>(std::floor(r.next() * static_cast<float>(n))) + 1;
}

struct LaunchRig : test::Rig {
  explicit LaunchRig(std::string_view keys = "", int colour1 = 3, int colour2 = 3) : Rig(keys) {
    State& s = g.s;
    s.launchWindow = 800;
    s.store1Picture = solidShip(colour1);
    s.store2Picture = solidShip(colour2);
    s.cash(1) = 500;
    s.cash(2) = 500;
    m.screen.enterGraphicsMode();
  }

  // Runs the routine; true when it ended in the game's fresh start.
  template <typename F>
  bool restarts(F&& routine) {
    try {
      routine();
    } catch (const ProgramRun& run) {
      EXPECT_EQ(run.name, "main");
      return true;
    }
    return false;
  }

  int tonesAt(int frequency) const {
    return static_cast<int>(
        std::count_if(host.timeline().begin(), host.timeline().end(),
                      [&](const ToneSpan& t) { return t.frequency == frequency; }));
  }
};

TEST(LaunchOffer, NobodyPressesNoFlightAndTheWeeksGoOn) {
  LaunchRig rig;
  State& s = rig.g.s;
  s.pieceY[1] = 86;
  s.pieceY[2] = 86;
  EXPECT_FALSE(rig.restarts([&] { launchOffer(rig.g); }));
  EXPECT_EQ(s.rocketVY[1], 0);
  EXPECT_EQ(s.rocketVY[2], 0);
  EXPECT_EQ(s.pieceY[1], 120);
  EXPECT_EQ(s.pieceY[2], 120);
  EXPECT_EQ(rig.host.polls(), 801u);
  // The falling tone: one per pass, 1399 Hz down to the last at 599 Hz.
  std::vector<int> offer;
  for (const ToneSpan& t : rig.host.timeline()) {
    if (t.frequency != 0) {
      offer.push_back(t.frequency);
    }
  }
  ASSERT_EQ(offer.size(), 801u);
  EXPECT_EQ(offer.front(), 1399);
  EXPECT_EQ(offer.back(), 599);
  // The ships stand on the ground for the shield test; no flight drew a ground line.
  EXPECT_EQ(rig.m.screen.pointColour(11, 120), 3);
  EXPECT_EQ(rig.m.screen.pointColour(200, 182), 3);
  EXPECT_EQ(rig.m.screen.pointColour(150, 183), 0);
  EXPECT_EQ(rig.tonesAt(220), 0) << "no flight tune";
}

TEST(LaunchOffer, ACompanyInDebtMayNotLaunchOneAtCashZeroMay) {
  // Both press; company 1 is a dollar in debt, company 2 has nothing left.
  LaunchRig rig("5 s\n6 5\n");
  State& s = rig.g.s;
  s.cash(1) = -1;
  s.cash(2) = 0;
  EXPECT_TRUE(rig.restarts([&] { launchOffer(rig.g); }));
  EXPECT_EQ(s.pieceY[1], 120) << "ship 1 stayed on the ground";
  EXPECT_EQ(s.pieceY[2], 1) << "ship 2, fully painted, reached the top";
  EXPECT_EQ(rig.textRow(6).substr(29, 6), "Winner");
  EXPECT_EQ(rig.textRow(6).substr(6, 6), "      ");
}

TEST(LaunchOffer, TheOfferShowsItsRulesAndEachLaunchAllowed) {
  // The offer's screen goes when its window closes: look at it while the offer runs.
  test::TempFolder folder;
  HeadlessOptions options;
  options.keys = KeyScript::parse("3 s\n4 5\n4 x\n");
  options.polls = 6;
  options.gameFolder = folder.path();
  HeadlessHost host(options);
  Machine m(host);
  Game g(m);
  g.s.launchWindow = 800;
  g.s.store1Picture = solidShip(3);
  g.s.store2Picture = solidShip(3);
  g.s.cash(1) = 0;
  g.s.cash(2) = -50;
  EXPECT_THROW(launchOffer(g), HostEndsRun);
  const std::string grid = m.screen.textGrid();
  auto row = [&](int r) { return grid.substr((r - 1) * 41, 40); };
  EXPECT_EQ(row(10).substr(8, 24), "To launch, press button.");
  EXPECT_EQ(row(20).substr(5, 30), "Launch not allowed if in debt.");
  EXPECT_EQ(row(16).substr(4, 8), "Launch 1");
  EXPECT_EQ(row(16).substr(24, 8), "        ") << "company 2 is in debt";
  EXPECT_EQ(g.s.rocketVY[1], -1);
  EXPECT_EQ(g.s.rocketVY[2], 0);
}

TEST(ShieldTest, AFullyPaintedShieldNeverFailsAndEveryHeightDraws) {
  for (int skip : {0, 1, 17, 250}) {
    SCOPED_TRACE(skip);
    LaunchRig rig;
    for (int i = 0; i < skip; ++i) {
      rig.m.rng.next();
    }
    drawShips(rig.g);
    Random expected = rig.m.rng;
    shieldTest(rig.g);
    EXPECT_EQ(rig.g.s.failHeight[1], 1);
    EXPECT_EQ(rig.g.s.failHeight[2], 1);
    // Three draws a height (y, x, the one-in-nine), 118 heights, both ships.
    for (int i = 0; i < 2 * 118 * 3; ++i) {
      expected.next();
    }
    EXPECT_EQ(rig.m.rng.seed(), expected.seed());
  }
}

TEST(ShieldTest, ABareShieldFailsWhereTheOneInNineComesUp) {
  LaunchRig rig("", 0, 3);
  // Move the generator to where the first height's one-in-nine gives 2.
  for (;;) {
    Random probe = rig.m.rng;
    probe.next();
    probe.next();
    if (fnrOf(probe, 9) == 2) {
      break;
    }
    rig.m.rng.next();
  }
  drawShips(rig.g);
  shieldTest(rig.g);
  EXPECT_EQ(rig.g.s.failHeight[1], 119);
  EXPECT_EQ(rig.g.s.failHeight[2], 1);
}

TEST(ShieldTest, TheFailHeightFollowsTheDrawsInOrder) {
  LaunchRig rig("", 0, 0);
  Random probe = rig.m.rng;
  int expected[3] = {0, 1, 1};
  for (int co = 1; co <= 2; ++co) {
    for (int h = 119; h >= 2; --h) {
      const int y = fnrOf(probe, 24) + 147;
      const int x = 184 * co + fnrOf(probe, 68) - 148;
      EXPECT_GE(y, 148);
      EXPECT_LE(y, 171);
      EXPECT_GE(x, co == 1 ? 37 : 221);
      EXPECT_LE(x, co == 1 ? 104 : 288);
      if (fnrOf(probe, 9) == 2) {
        expected[co] = h;
        break;
      }
    }
  }
  drawShips(rig.g);
  shieldTest(rig.g);
  EXPECT_EQ(rig.g.s.failHeight[1], expected[1]);
  EXPECT_EQ(rig.g.s.failHeight[2], expected[2]);
  EXPECT_EQ(rig.m.rng.seed(), probe.seed());
}

TEST(ShieldPoint, LiesInTheShieldBandYDrawnFirst) {
  test::Rig rig;
  for (int co = 1; co <= 2; ++co) {
    for (int i = 0; i < 2000; ++i) {
      Random probe = rig.m.rng;
      const int y = fnrOf(probe, 24) + 147;
      const int x = 184 * co + fnrOf(probe, 68) - 148;
      const ShieldPoint p = randomShieldPoint(rig.g, co);
      ASSERT_EQ(p.y, y);
      ASSERT_EQ(p.x, x);
      ASSERT_TRUE(p.y >= 148 && p.y <= 171);
      ASSERT_TRUE(co == 1 ? p.x >= 37 && p.x <= 104 : p.x >= 221 && p.x <= 288);
    }
  }
}

// The flight from both ships on the ground: which climb, where their shields fail, and how
// the scene ends.
struct FlightCase {
  const char* name;
  Int climbs[3];      // rocketVY: -1 for a launched ship, 0 for one that stays down
  Int failHeight[3];  // 1: the shield never fails
  bool wins;          // the scene ends in the game's fresh start
  Int endY[3];        // pieceY of both ships at the end
  int turnTunes;      // the 220 Hz tune of each turn
  bool winner[3];     // "Winner" over the ship
};

const FlightCase kFlightCases[] = {
    // A failure at 119: one pixel up, then the other ship's turn, then down to the ground.
    {"a failure at 119 climbs one pixel and lands",
     {0, -1, 0},
     {0, 119, 1},
     false,
     {0, 120, 120},
     3,
     {false, false, false}},
    // 119 steps each, one tune a turn.
    {"ships take turns and both may win",
     {0, -1, -1},
     {0, 1, 1},
     true,
     {0, 1, 1},
     238,
     {false, true, true}},
    // Not launched: ship 1's test result is never used.
    {"a ship that stays down keeps standing while the other wins",
     {0, 0, -1},
     {0, 60, 1},
     true,
     {0, 120, 1},
     238,
     {false, false, true}},
};

// Both ships on the ground, then the flight; true when it ended in the fresh start.
bool fly(LaunchRig& rig, const FlightCase& c) {
  State& s = rig.g.s;
  drawShips(rig.g);
  for (int co = 1; co <= 2; ++co) {
    s.pieceY[co] = 120;
    s.rocketVY[co] = c.climbs[co];
    s.failHeight[co] = c.failHeight[co];
  }
  return rig.restarts([&] { flightScene(rig.g); });
}

TEST(Flight, EachCaseEndsAsItsShipsClimbAndFail) {
  for (const FlightCase& c : kFlightCases) {
    SCOPED_TRACE(c.name);
    LaunchRig rig;
    State& s = rig.g.s;
    EXPECT_EQ(fly(rig, c), c.wins);
    for (int co = 1; co <= 2; ++co) {
      EXPECT_EQ(s.pieceY[co], c.endY[co]) << co;
      if (!c.wins) {
        EXPECT_EQ(s.rocketVY[co], 0) << co;
      }
    }
    EXPECT_EQ(rig.textRow(6).substr(6, 6) == "Winner", c.winner[1]);
    EXPECT_EQ(rig.textRow(6).substr(29, 6) == "Winner", c.winner[2]);
    EXPECT_EQ(rig.tonesAt(220), c.turnTunes) << "one tune a turn";
  }
}

// The ship whose shield failed at 119 comes down with its holes in the store picture.
TEST(Flight, AFailureAt119TakesTwentyHolesIntoTheStorePicture) {
  const FlightCase& c = kFlightCases[0];
  LaunchRig rig;
  State& s = rig.g.s;
  ASSERT_FALSE(fly(rig, c));
  // The captured picture holds the holes: between 1 and 20 bare pixels (two draws may meet).
  int holes = 0;
  int holeRowMin = 99, holeRowMax = -1;
  Image shot = s.store1Picture;
  ASSERT_EQ(shot[0], 2 * area::kStore1Picture.width());
  ASSERT_EQ(shot[1], area::kStore1Picture.height());
  // Put the captured ship on a cleared screen and count its bare pixels.
  rig.m.screen.clearScreen();
  rig.m.screen.putImage(0, 0, shot, PutAction::Pset);
  for (int y = 0; y < 63; ++y) {
    for (int x = 0; x < 121; ++x) {
      if (rig.m.screen.pointColour(x, y) == 0) {
        ++holes;
        holeRowMin = std::min(holeRowMin, y);
        holeRowMax = std::max(holeRowMax, y);
      }
    }
  }
  EXPECT_GE(holes, 1);
  EXPECT_LE(holes, 20);
  // Taken at height 119, the holes lie in rows 29..52 of the picture.
  EXPECT_GE(holeRowMin, 29);
  EXPECT_LE(holeRowMax, 52);
}

TEST(OpeningLanding, BothShipsFallToTheGroundUnderTheMayday) {
  LaunchRig rig;
  State& s = rig.g.s;
  openingLanding(rig.g);
  EXPECT_EQ(s.pieceY[1], 95);
  EXPECT_EQ(s.pieceY[2], 85);
  EXPECT_FALSE(rig.restarts([&] { flightScene(rig.g); }));
  EXPECT_EQ(s.pieceY[1], 120);
  EXPECT_EQ(s.pieceY[2], 120);
  EXPECT_EQ(s.rocketVY[1], 0);
  EXPECT_EQ(s.rocketVY[2], 0);
  EXPECT_EQ(rig.textRow(1).substr(11, 17), "\"Mayday! Mayday!\"");
  EXPECT_EQ(rig.textRow(4).substr(7, 20), "Paint shield gone...");
  EXPECT_EQ(rig.textRow(6).substr(7, 27), "Forced landing on Simian...");
  EXPECT_EQ(rig.textRow(8).substr(7, 22), "Must repaint shield...");
  // Ship 2 falls 35 pixels; the scene ends in the turn it lands.
  EXPECT_EQ(rig.tonesAt(220), 70);
  EXPECT_EQ(rig.m.screen.pointColour(11, 120), 3);
  EXPECT_EQ(rig.m.screen.pointColour(190, 182), 3);
  EXPECT_EQ(rig.m.screen.pointColour(100, 183), 3) << "the ground line";
}

}  // namespace
}  // namespace zf
