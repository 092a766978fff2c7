// The window's paced clock: real time, standing still while hidden (no catch-up when shown
// again), four times as fast while fast-forward is held.
#include <gtest/gtest.h>

#include "host/present/paced_clock.h"

namespace zf {
namespace {

TEST(PacedClock, FollowsRealTimeAtFirst) {
  PacedClock c;
  EXPECT_EQ(c.at(0), 0u);
  EXPECT_EQ(c.at(12345), 12345u);
  EXPECT_TRUE(c.atRealPace());
}

TEST(PacedClock, StandsStillWhileHiddenAndGoesOnFromThereWhenShown) {
  PacedClock c;
  c.setHidden(true, 1000);
  EXPECT_EQ(c.at(1000), 1000u);
  EXPECT_EQ(c.at(50000), 1000u);
  EXPECT_FALSE(c.atRealPace());
  c.setHidden(false, 50000);
  // No catch-up: the hidden span is lost to the game, not made up.
  EXPECT_EQ(c.at(50000), 1000u);
  EXPECT_EQ(c.at(50500), 1500u);
}

TEST(PacedClock, RunsFourTimesAsFastWhileFastAndAtRealPaceAgainAfter) {
  PacedClock c;
  c.setFast(true, 1000);
  EXPECT_EQ(c.at(2000), 1000u + 4 * 1000u);
  c.setFast(false, 2000);
  EXPECT_EQ(c.at(2100), 5000u + 100u);
}

TEST(PacedClock, FastForwardHoldsOffWhileThePlayersSteer) {
  PacedClock c;
  c.setFast(true, 1000);
  c.setSteered(true, 2000);  // the play field: Tab held, the game keeps its pace
  EXPECT_EQ(c.at(3000), 5000u + 1000u);
  EXPECT_TRUE(c.atRealPace());
  c.setSteered(false, 3000);  // the week's screens: fast again while Tab is held
  EXPECT_EQ(c.at(3100), 6000u + 400u);
  EXPECT_FALSE(c.atRealPace());
  // Steering without Tab held changes nothing at all.
  PacedClock plain;
  const auto before = plain.changes();
  plain.setSteered(true, 10);
  plain.setSteered(false, 20);
  EXPECT_EQ(plain.changes(), before);
  EXPECT_EQ(plain.at(30), 30u);
}

TEST(PacedClock, NeverGoesBackwardsAcrossChanges) {
  PacedClock c;
  PitTicks last = 0;
  PitTicks real = 0;
  for (int step = 0; step < 40; ++step) {
    real += 37;
    if (step % 3 == 0) c.setFast(step % 2 == 0, real);
    if (step % 5 == 0) c.setHidden(step % 4 == 0, real);
    const PitTicks now = c.at(real);
    ASSERT_GE(now, last) << step;
    last = now;
  }
}

TEST(PacedClock, TellsWhenAGameTimeComesInRealTime) {
  PacedClock c;
  EXPECT_EQ(c.realWhen(100, 500), 500u);  // already past
  EXPECT_EQ(c.realWhen(900, 500), 900u);
  c.setFast(true, 500);
  EXPECT_EQ(c.realWhen(900, 500), 600u);  // 400 game ticks at four times the pace
  EXPECT_EQ(c.realWhen(901, 500), 601u);  // rounded up, never early
  c.setHidden(true, 500);
  EXPECT_FALSE(c.realWhen(900, 500).has_value());
}

TEST(PacedClock, CountsItsChangesButNotRepeats) {
  PacedClock c;
  c.setFast(true, 10);
  c.setFast(true, 20);
  c.setHidden(true, 30);
  c.setHidden(false, 40);
  EXPECT_EQ(c.changes(), 3u);
}

}  // namespace
}  // namespace zf
