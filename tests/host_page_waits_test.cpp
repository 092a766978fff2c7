// The browser tab's waits: the game's loops run in batches of about 30 a second, yet keep their
// pace pass for pass, never run more than the lead ahead of real time, and answer a key at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/page_waits.h"
#include "platform/machine.h"

namespace zf {
namespace {

constexpr PitTicks ticksOf(double ms) {
  return static_cast<PitTicks>(ms * static_cast<double>(kPitHz) / 1000.0);
}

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
      real += ticksOf(*sleep + lateMs_);
      waits.woke(real);
      ++wakes;
    }
  }
  void beforePoll() override {}
  void afterPoll(const std::string&) override {}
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
  double mostBehindMs = 0;
};

// Runs the field's tick loop for `seconds` of real time.
FieldRun runField(double seconds, double lateMs) {
  PageRig page(lateMs);
  Machine m(page);
  FieldRun run;
  while (page.real < ticksOf(seconds * 1000)) {
    m.pace(Pace::TickLoop);
    ++run.passes;
    const double gap = (static_cast<double>(page.now()) - static_cast<double>(page.real)) * 1000.0 /
                       static_cast<double>(kPitHz);
    run.mostAheadMs = std::max(run.mostAheadMs, gap);
    run.mostBehindMs = std::max(run.mostBehindMs, -gap);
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
  const PitTicks real = ticksOf(1000);
  w.woke(real - ticksOf(PageWaits::kBatchMs));
  EXPECT_FALSE(w.look(real + ticksOf(10), real, false, std::nullopt));
  EXPECT_EQ(w.now(real), real + ticksOf(10));  // the clock stands at the pass that ran ahead
  const auto sleep = w.look(real + ticksOf(100), real, false, std::nullopt);
  ASSERT_TRUE(sleep);
  EXPECT_NEAR(*sleep, 100 - PageWaits::kLeadMs, 0.01);
}

TEST(PageWaits, NoWakeUpComesSoonerThanABatchAfterTheLast) {
  PageWaits w;
  const PitTicks real = ticksOf(1000);
  w.woke(real - ticksOf(5));
  const auto sleep = w.look(real + ticksOf(20), real, false, std::nullopt);
  ASSERT_TRUE(sleep);
  EXPECT_NEAR(*sleep, PageWaits::kBatchMs - 5, 0.01);
}

TEST(PageWaits, AKeyRunsThePassThatReadsItAtOnce) {
  PageWaits w;
  const PitTicks real = ticksOf(1000);
  w.woke(real - ticksOf(1));
  const PitTicks next = real + ticksOf(PageWaits::kLeadMs + 4);
  EXPECT_TRUE(w.look(next, real, false, std::nullopt));
  EXPECT_FALSE(w.look(next, real, true, std::nullopt));
  // But a key does not cut a long wait short, such as a tune's.
  EXPECT_TRUE(w.look(real + ticksOf(500), real, true, std::nullopt));
}

TEST(PageWaits, BlinkingTextTurnsOnTimeDuringALongWait) {
  PageWaits w;
  const PitTicks real = ticksOf(1000);
  w.woke(real - ticksOf(100));
  const auto sleep = w.look(real + ticksOf(2000), real, false, real + ticksOf(120));
  ASSERT_TRUE(sleep);
  EXPECT_NEAR(*sleep, 120, 0.01);
}

TEST(PageWaits, AHiddenTabsClockStandsAndItsWaitsNeverEnd) {
  PageWaits w;
  w.pace().setHidden(true, ticksOf(1000));
  for (PitTicks real = ticksOf(1000); real < ticksOf(60000); real += ticksOf(250)) {
    const auto sleep = w.look(ticksOf(1005), real, true, std::nullopt);
    ASSERT_TRUE(sleep);
    EXPECT_EQ(*sleep, PageWaits::kLongestSleepMs);
    w.woke(real);
  }
  EXPECT_EQ(w.now(ticksOf(60000)), ticksOf(1000));
}

TEST(PageWaits, FastForwardRunsFourPassesForOneAtTheirOwnTimes) {
  PageRig page;
  page.waits.pace().setFast(true, 0);
  Machine m(page);
  int passes = 0;
  while (page.real < ticksOf(1000)) {
    m.pace(Pace::TickLoop);
    ++passes;
    ASSERT_LE(page.now(), page.waits.pace().at(page.real));  // nothing runs ahead
  }
  EXPECT_NEAR(passes, 800, 8);
}

}  // namespace
}  // namespace zf
