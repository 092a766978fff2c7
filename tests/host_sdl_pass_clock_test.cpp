// The clock a window's passes read: a pass that woke late runs at the time it was due, as in
// a headless run, so the tones it queues follow the last ones end to end; a pass later than
// two frames takes up the clock; the clock never goes back.
#include <gtest/gtest.h>

#include "host/sdl/sdl_parts.h"

namespace zf {
namespace {

TEST(PassClock, ALatePassRunsAtItsDueTimeUntilTwoFramesLateAndNeverGoesBack) {
  constexpr PitTicks kFrame = kPitHz / 60;
  sdl::PassClock clock;
  EXPECT_EQ(clock.at(500), 500) << "no wait yet: the clock itself";
  clock.ranLate(1000);
  struct Case {
    PitTicks game, read;
    const char* what;
  };
  const Case cases[] = {
      {1000, 1000, "on time"},
      {1000 + kFrame, 1000, "a frame late: at its due time"},
      {1000 + 2 * kFrame - 1, 1000, "just under two frames late"},
      {1000 + 2 * kFrame, 1000 + 2 * kFrame, "two frames late: the clock itself"},
      {1000 + kFrame, 1000 + 2 * kFrame, "never back"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clock.at(c.game), c.read) << c.what;
  }
  clock.ranLate(900);  // a wait for a time already past
  EXPECT_EQ(clock.at(1000 + 2 * kFrame), 1000 + 2 * kFrame) << "never back";
  clock.ranNow();
  EXPECT_EQ(clock.at(100000), 100000) << "a key's pass runs now";
}

}  // namespace
}  // namespace zf
