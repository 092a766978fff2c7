// The browser tab's waits. Each wake-up of a page costs the browser far more than the short
// passes that the game's loops run in it (the field runs 200 a second), so the tab runs them in
// batches: about 30 wake-ups a second, each running every pass that falls due up to half a batch
// ahead of real time. The game's clock still moves pass by pass, as its pace expects, so no pass
// is lost and none runs late enough to count as a stall; a picture is shown at most half a batch
// early or late. A key ends a sleep at once, and the pass that reads it runs then.
#pragma once

#include <optional>

#include "host/present/paced_clock.h"
#include "platform/host.h"

namespace zf {

// The page's milliseconds as PIT ticks, and back.
constexpr PitTicks ticksOfMs(double ms) {
  return static_cast<PitTicks>(ms * static_cast<double>(kPitHz) / 1000.0);
}
constexpr double msOfTicks(PitTicks ticks) {
  return static_cast<double>(ticks) * 1000.0 / static_cast<double>(kPitHz);
}

class PageWaits {
 public:
  // A batch at the real pace, and how far ahead of real time its passes may run.
  static constexpr double kBatchMs = 1000.0 / 30.0;
  static constexpr double kLeadMs = kBatchMs / 2.0;
  // With fast-forward held the passes run at their own times, four wake-ups a frame, since
  // four times the passes would stretch a batch past what the game's pace takes as on time.
  static constexpr double kFastBatchMs = 1000.0 / 60.0 / PacedClock::kFastForward;
  // The longest sleep: the page wakes the game itself for keys, pace and size; this only
  // bounds a sleep that nothing would end (a hidden tab looks again four times a second).
  static constexpr double kLongestSleepMs = 250.0;

  // The game's clock at real time `real`: the paced clock, or the time of the last pass that
  // ran ahead of it.
  PitTicks now(PitTicks real) const;
  PacedClock& pace() { return paced_; }
  const PacedClock& pace() const { return paced_; }

  // One look during a wait for `until`, at real time `real`. Nothing when the wait is over:
  // the game's clock then stands at `until` or later. Otherwise how long to sleep, in ms,
  // before looking again. `keyCame`: a key reached the game since the last look. `turn`: the
  // game time at which the picture changes by itself (the blinking text), if it does.
  std::optional<double> look(PitTicks until, PitTicks real, bool keyCame,
                             std::optional<PitTicks> turn);
  // The page woke the game at real time `real` (its timer or an event).
  void woke(PitTicks real);

 private:
  PacedClock paced_;
  PitTicks ahead_ = 0;  // the clock as the passes that ran ahead moved it
  std::optional<PitTicks> lastWake_;
};

}  // namespace zf
