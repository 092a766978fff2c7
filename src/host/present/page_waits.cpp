// The browser tab's waits: the passes in batches, a little ahead of real time, and the sleeps
// between batches.
#include "host/present/page_waits.h"

#include <algorithm>

namespace zf {

PitTicks PageWaits::now(PitTicks real) const { return std::max(ahead_, paced_.at(real)); }

std::optional<double> PageWaits::look(PitTicks until, PitTicks real, bool keyCame,
                                      std::optional<PitTicks> turn) {
  if (now(real) >= until) {
    return std::nullopt;
  }
  // At the real pace a pass due within the lead runs now; after a key, within a whole batch,
  // so that the pass that reads the key is not put off to the next batch.
  const bool realPace = paced_.atRealPace();
  const PitTicks lead = realPace ? ticksOfMs(keyCame ? kBatchMs : kLeadMs) : 0;
  const PitTicks clock = paced_.at(real);
  if (realPace && until <= clock + lead) {
    ahead_ = std::max(ahead_, until);
    return std::nullopt;
  }
  // Sleep until the wait falls within the lead, or the picture turns, whichever first; but
  // no sooner than a batch after the last wake-up. While the clock stands still (the tab is
  // hidden) only the page, or the longest sleep, ends it.
  std::optional<PitTicks> wake = paced_.realWhen(until > lead ? until - lead : 0, real);
  if (turn) {
    if (const auto turnAt = paced_.realWhen(*turn, real)) {
      wake = wake ? std::min(*wake, *turnAt) : *turnAt;
    }
  }
  if (wake && lastWake_) {
    wake = std::max(*wake, *lastWake_ + ticksOfMs(realPace ? kBatchMs : kFastBatchMs));
  }
  const double ms = wake ? msOfTicks(*wake > real ? *wake - real : 0) : kLongestSleepMs;
  return std::clamp(ms, 1.0, kLongestSleepMs);
}

void PageWaits::woke(PitTicks real) { lastWake_ = real; }

}  // namespace zf
