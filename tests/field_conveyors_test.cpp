// The conveyors: switching on, the marker's back and forth, intake, delivery and the stop.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "field/conveyors.h"
#include "frame/helpers.h"
#include "support/road_rig.h"

namespace zf {
namespace {

using test::DrawReplay;
using test::RoadRig;

// Company 1's track runs right from x 61 at position 0 to 85 at position 8. Company 2's is its
// mirror, from 259 down to 235: for a given p the two x add up to 320.
int trackX(int co, int p) { return co == 1 ? 3 * p + 61 : 259 - 3 * p; }
int lampX(int co) { return co == 1 ? 7 : 306; }

// The positions 0..8 of the company's track that show a mark.
std::set<int> marksOnTrack(const RoadRig& rig, int co) {
  // A position counts as marked when its one sampled pixel at y 37 has colour 2, so a mark in
  // another colour would be missed and so would one outside 0..8.
  std::set<int> marks;
  for (int p = 0; p <= 8; ++p) {
    if (rig.pixel(trackX(co, p), 37) == 2) {
      marks.insert(p);
    }
  }
  return marks;
}

// Both ends are included, and a `to` below `from` gives the empty set. The full-cycle test relies
// on that: at step 16 it asks for range(0, -1), the empty track.
std::set<int> range(int from, int to) {
  std::set<int> r;
  for (int p = from; p <= to; ++p) {
    r.insert(p);
  }
  return r;
}

TEST(ConveyorSwitch, LightsTheLampOnceAndBeeps) {
  for (int co = 1; co <= 2; ++co) {
    SCOPED_TRACE(co);
    RoadRig rig;
    // switchConveyorOn takes no company argument; it acts for the one in s.co, so this has to be
    // set before the call.
    rig.s().co = static_cast<Int>(co);
    switchConveyorOn(rig.g);
    EXPECT_EQ(rig.s().conveyorOn[co], 1);
    EXPECT_TRUE(rig.areaIs(lampX(co), 65, 7, 7, 3));
    // An ASSERT, because the next line reads element 0 and must not run on an empty timeline.
    ASSERT_EQ(rig.host.timeline().size(), 1u);
    const ToneSpan beep = rig.host.timeline()[0];
    EXPECT_EQ(beep.frequency, 1000);
    EXPECT_EQ(beep.end - beep.start, kClockTick) << "one clock tick";

    switchConveyorOn(rig.g);
    EXPECT_EQ(rig.s().conveyorOn[co], 1);
    EXPECT_TRUE(rig.areaIs(lampX(co), 65, 7, 7, 3)) << "a second press changes nothing";
    EXPECT_EQ(rig.host.timeline().size(), 1u);
  }
}

TEST(ConveyorStep, WithNoRufHeldItSwitchesOffAndNothingElseChanges) {
  RoadRig rig;
  State& s = rig.s();
  s.co = 1;
  switchConveyorOn(rig.g);
  // Halfway up the track with direction 1. The state is set by hand and no marks are drawn, so the
  // empty track expected below also shows that the step paints nothing there.
  s.conveyorPos[1] = 3;
  s.conveyorDir[1] = 1;
  // Made after the set-up, so that the count at the end covers the draws of the step alone.
  DrawReplay replay(rig.g);

  stepConveyors(rig.g);

  EXPECT_EQ(s.conveyorOn[1], 0);
  EXPECT_TRUE(rig.areaIs(7, 65, 7, 7, 0)) << "the lamp is out";
  EXPECT_EQ(s.conveyorPos[1], 3);
  EXPECT_EQ(s.conveyorDir[1], 1);
  EXPECT_EQ(s.rufsHeld(1), 0);
  EXPECT_EQ(s.stock(1), 0);
  EXPECT_TRUE(marksOnTrack(rig, 1).empty());
  EXPECT_EQ(replay.valuesTaken(), 0);
}

TEST(ConveyorStep, AFullCycleFillsAndEmptiesTheTrack) {
  for (int co = 1; co <= 2; ++co) {
    SCOPED_TRACE(co);
    RoadRig rig;
    State& s = rig.s();
    s.co = static_cast<Int>(co);
    // Three is enough for the whole run. Step 1 takes one, step 17 takes another, and the count
    // stays above zero in between; with a single Ruf the conveyor would switch off at step 2.
    s.rufsHeld(co) = 3;
    switchConveyorOn(rig.g);
    DrawReplay replay(rig.g);

    for (int step = 1; step <= 16; ++step) {
      SCOPED_TRACE(step);
      stepConveyors(rig.g);
      // Up for eight steps, then down: step 8 gives 8, step 9 gives 7, step 16 gives 0. The
      // direction turns in the step that leaves an end, not in the one that reaches it, so it is
      // still 1 at step 8 and still -1 at step 16. Going down, the marks end one below the
      // position: step 11 stands at 5 and shows 0..4.
      const int pos = step <= 8 ? step : 16 - step;
      EXPECT_EQ(s.conveyorPos[co], pos);
      EXPECT_EQ(s.conveyorDir[co], step <= 8 ? 1 : -1);
      // Up to 8 the track fills from 0; on the way back it empties from the top.
      EXPECT_EQ(marksOnTrack(rig, co), step <= 8 ? range(0, step) : range(0, 15 - step));
      EXPECT_EQ(s.rufsHeld(co), 2) << "one Ruf taken at the start";
      EXPECT_EQ(s.stock(co), step < 9 ? 0 : 1) << "delivered at the ninth step";
      EXPECT_TRUE(marksOnTrack(rig, 3 - co).empty());
    }
    // Replays the single draw of the cycle, a draw of 2 made at the delivery. The tally started at
    // zero, so after one Synanna it equals that draw.
    const std::vector<Int> tally = replay.draws({2});
    EXPECT_EQ(s.madeTally(co), tally[0]);
    EXPECT_EQ(replay.valuesTaken(), 1) << "one draw, at the delivery";
    EXPECT_EQ(rig.host.timeline().size(), 1u) << "only the switch beeped: the steps are silent";

    stepConveyors(rig.g);
    EXPECT_EQ(s.rufsHeld(co), 1) << "the next intake begins the next cycle";
    EXPECT_EQ(marksOnTrack(rig, co), range(0, 1));
  }
}

TEST(ConveyorStep, TheGridsShowTheRufTakenAndTheSynannaMade) {
  RoadRig rig;
  State& s = rig.s();
  s.co = 1;
  // The count is set directly, which draws nothing, so the two marks it stands for have to be
  // plotted by hand.
  s.rufsHeld(1) = 2;
  // The two Rufs as the fetching drew them on company 1's Ruf grid.
  rig.m.screen.plot(25, 47);
  // The column is filled from the bottom in steps of three pixels, so the second Ruf lies at 44.
  // With two held, this is the mark that the intake must remove.
  rig.m.screen.plot(25, 44);
  switchConveyorOn(rig.g);

  stepConveyors(rig.g);
  EXPECT_EQ(rig.pixel(25, 44), 0) << "the top Ruf mark is erased";
  EXPECT_EQ(rig.pixel(25, 47), 3);
  // Step 1 was the intake; the ninth step turns the marker back at position 8 and delivers.
  for (int step = 2; step <= 9; ++step) {
    stepConveyors(rig.g);
  }
  ASSERT_EQ(s.stock(1), 1);
  EXPECT_TRUE(rig.areaIs(96, 46, 2, 2, 3)) << "the first Synanna on the shelf";
}

TEST(ConveyorStep, BothCompaniesInOrderWithTheirOwnDraws) {
  RoadRig rig;
  State& s = rig.s();
  for (int co = 1; co <= 2; ++co) {
    // Both companies stand at the top of the track, still headed up, so one call delivers for
    // both. The Rufs held keep the conveyors from switching off and must stay at 4, since a
    // delivery takes none in.
    s.rufsHeld(co) = 4;
    s.conveyorPos[co] = 8;
    s.conveyorDir[co] = 1;
    s.conveyorOn[co] = 1;
  }
  // Two different draws in a row, so that the order of the companies shows.
  ASSERT_TRUE(test::steerDraws(rig.g, [](Game& g) {
    // The condition only looks ahead: it makes the two draws and puts the generator back, so
    // stepConveyors starts from the very state that was judged. It accepts 1 followed by 2, which
    // gives company 1 the tally 1 only if it is served first.
    const Random saved = g.m.rng;
    const Int first = FNR(g, 2);
    const Int second = FNR(g, 2);
    g.m.rng = saved;
    return first == 1 && second == 2;
  }));

  stepConveyors(rig.g);

  EXPECT_EQ(s.madeTally(1), 1);
  EXPECT_EQ(s.madeTally(2), 2);
  for (int co = 1; co <= 2; ++co) {
    EXPECT_EQ(s.stock(co), 1);
    EXPECT_EQ(s.conveyorPos[co], 7);
    EXPECT_EQ(s.conveyorDir[co], -1);
    EXPECT_EQ(s.rufsHeld(co), 4);
  }
}

TEST(ConveyorStep, AStopAtPositionOneDeliversInTheEighthStepAfterARestart) {
  RoadRig rig;
  State& s = rig.s();
  s.co = 2;
  // One Ruf only: the first step takes it in and leaves none, so the second finds nothing held and
  // stops the conveyor at position 1 with a Ruf under way.
  s.rufsHeld(2) = 1;
  switchConveyorOn(rig.g);

  stepConveyors(rig.g);
  EXPECT_EQ(s.rufsHeld(2), 0);
  EXPECT_EQ(s.conveyorPos[2], 1);
  stepConveyors(rig.g);
  EXPECT_EQ(s.conveyorOn[2], 0) << "the last Ruf is taken, but waits on the track";
  EXPECT_EQ(s.conveyorPos[2], 1);
  EXPECT_EQ(marksOnTrack(rig, 2), range(0, 1));
  // Further steps while it is off must not move the marker.
  for (int idle = 0; idle < 5; ++idle) {
    stepConveyors(rig.g);
  }
  EXPECT_EQ(s.conveyorPos[2], 1);

  // A fresh Ruf starts it again; the waiting one comes out first.
  s.rufsHeld(2) = 1;
  s.co = 2;
  switchConveyorOn(rig.g);
  // From position 1 seven steps reach 8, and the turn in the eighth delivers. A cycle begun at 0
  // needs nine.
  for (int step = 1; step <= 7; ++step) {
    stepConveyors(rig.g);
    EXPECT_EQ(s.stock(2), 0);
  }
  EXPECT_EQ(s.conveyorPos[2], 8);
  stepConveyors(rig.g);
  EXPECT_EQ(s.stock(2), 1);
  // Intake happens on leaving position 0. This run started from 1, so the fresh Ruf is still in
  // the store.
  EXPECT_EQ(s.rufsHeld(2), 1) << "no intake on the way down";
}

}  // namespace
}  // namespace zf
