// The browser tab's waits: the game's loops run in batches of about 30 a second, yet keep their
// pace pass for pass, never run more than the lead ahead of real time, and answer a key at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/present/page_waits.h"
#include "platform/machine.h"

namespace zf {
namespace {

// A page as the browser runs it: real time moves only while the game sleeps, and the timer
// comes `lateMs` after it was asked for (a busy tab's timers fire late).
class PageRig : public Host {
 public:
  explicit PageRig(double lateMs = 0) : lateMs_(lateMs) {}

  void attach(const Screen&, Keyboard&) override {}
  PitTicks now() override { return waits.now(real); }
  void waitUntil(PitTicks until, bool /*wakeOnKey*/) override {
    for (;;) {
      const auto sleep = waits.look(until, real, false, std::nullopt);
      if (!sleep) {
        return;
      }
      real += ticksOfMs(*sleep + lateMs_);
      waits.woke(real);
      ++wakes;
    }
  }
  void beforePoll() override {}
  void afterPoll(Key) override {}
  void playTone(const ToneSpan&) override {}
  std::filesystem::path gameFolder() override { return "."; }
  std::filesystem::path programFolder() override { return "."; }

  PageWaits waits;
  PitTicks real = 0;
  int wakes = 0;

 private:
  double lateMs_;
};

struct FieldRun {
  int passes = 0;
  int wakes = 0;
  double mostAheadMs = 0;
};

// Runs the field's tick loop for `seconds` of real time.
FieldRun runField(double seconds, double lateMs) {
  PageRig page(lateMs);
  Machine m(page);
  FieldRun run;
  while (page.real < ticksOfMs(seconds * 1000)) {
    m.pace(Pace::TickLoop);
    ++run.passes;
    run.mostAheadMs = std::max(run.mostAheadMs, msOfTicks(page.now() - page.real));
  }
  run.wakes = page.wakes;
  return run;
}

TEST(PageWaits, TheFieldKeepsItsPaceInBatchesOfAboutThirtyASecond) {
  // The field's loop runs a pass each 5 ms: 400 in two seconds, however late the timer comes
  // (up to the few ms a busy tab gives).
  for (const double lateMs : {0.0, 2.0, 6.0}) {
    SCOPED_TRACE(lateMs);
    const FieldRun run = runField(2.0, lateMs);
    EXPECT_NEAR(run.passes, 400, 4);
    EXPECT_LE(run.wakes, 61);
    EXPECT_GE(run.wakes, 50);
    EXPECT_LE(run.mostAheadMs, PageWaits::kLeadMs + 0.01);
  }
}

TEST(PageWaits, APassDueWithinTheLeadRunsAtOnceAndOneFurtherOnSleepsTillItIsWithin) {
  PageWaits w;
  const PitTicks real = ticksOfMs(1000);
  w.woke(real - ticksOfMs(PageWaits::kBatchMs));
  EXPECT_FALSE(w.look(real + ticksOfMs(10), real, false, std::nullopt));
  EXPECT_EQ(w.now(real), real + ticksOfMs(10));  // the clock stands at the pass that ran ahead
  const auto sleep = w.look(real + ticksOfMs(100), real, false, std::nullopt);
  ASSERT_TRUE(sleep);
  EXPECT_NEAR(*sleep, 100 - PageWaits::kLeadMs, 0.01);
}

TEST(PageWaits, NoWakeUpComesSoonerThanABatchAfterTheLast) {
  PageWaits w;
  const PitTicks real = ticksOfMs(1000);
  w.woke(real - ticksOfMs(5));
  const auto sleep = w.look(real + ticksOfMs(20), real, false, std::nullopt);
  ASSERT_TRUE(sleep);
  EXPECT_NEAR(*sleep, PageWaits::kBatchMs - 5, 0.01);
}

TEST(PageWaits, AKeyRunsThePassThatReadsItAtOnce) {
  PageWaits w;
  const PitTicks real = ticksOfMs(1000);
  w.woke(real - ticksOfMs(1));
  const PitTicks next = real + ticksOfMs(PageWaits::kLeadMs + 4);
  EXPECT_TRUE(w.look(next, real, false, std::nullopt));
  EXPECT_FALSE(w.look(next, real, true, std::nullopt));
  // But a key does not cut a long wait short, such as a tune's.
  EXPECT_TRUE(w.look(real + ticksOfMs(500), real, true, std::nullopt));
}

TEST(PageWaits, BlinkingTextTurnsOnTimeDuringALongWait) {
  PageWaits w;
  const PitTicks real = ticksOfMs(1000);
  w.woke(real - ticksOfMs(100));
  const auto sleep = w.look(real + ticksOfMs(2000), real, false, real + ticksOfMs(120));
  ASSERT_TRUE(sleep);
  EXPECT_NEAR(*sleep, 120, 0.01);
}

TEST(PageWaits, AHiddenTabsClockStandsAndItsWaitsNeverEnd) {
  PageWaits w;
  w.pace().setHidden(true, ticksOfMs(1000));
  for (PitTicks real = ticksOfMs(1000); real < ticksOfMs(60000); real += ticksOfMs(250)) {
    const auto sleep = w.look(ticksOfMs(1005), real, true, std::nullopt);
    ASSERT_TRUE(sleep);
    EXPECT_EQ(*sleep, PageWaits::kLongestSleepMs);
    w.woke(real);
  }
  EXPECT_EQ(w.now(ticksOfMs(60000)), ticksOfMs(1000));
}

TEST(PageWaits, FastForwardRunsFourPassesForOneAtTheirOwnTimes) {
  PageRig page;
  page.waits.pace().setFast(true, 0);
  Machine m(page);
  int passes = 0;
  while (page.real < ticksOfMs(1000)) {
    m.pace(Pace::TickLoop);
    ++passes;
    ASSERT_LE(page.now(), page.waits.pace().at(page.real));  // nothing runs ahead
  }
  EXPECT_NEAR(passes, 800, 8);
}

}  // namespace
}  // namespace zf
