// The pace of the game's own loops: each kind of loop has one period, kept in this table.
#pragma once

#include "platform/host.h"

namespace zf {

enum class Pace {
  TickLoop,    // one pass of the main tick loop
  PriceEntry,  // one pass of the weekly price entry
  TitleFrame,  // one frame of the title's walking buyer
  KeyWait,     // one pass of a loop that waits for a key (menu, pause): sleeps until a key
};

struct PacePeriod {
  PitTicks period;  // PIT ticks per pass
  bool wakeOnKey;   // the pass may end early when a key arrives
};

namespace pace_detail {
constexpr PitTicks ms(double milliseconds) {
  return static_cast<PitTicks>(milliseconds * kPitHz / 1000.0 + 0.5);
}
}  // namespace pace_detail

// The period of each kind of loop. Asked once a pass, so it is a table lookup in line.
constexpr PacePeriod pacePeriod(Pace kind) {
  using pace_detail::ms;
  switch (kind) {
    case Pace::TickLoop:
      return {ms(5), false};  // a week of 15500 passes lasts about 78 seconds
    case Pace::PriceEntry:
      return {ms(20), false};  // the 60-count timer runs down in about 12 seconds
    case Pace::TitleFrame:
      return {ms(8), false};  // seven frames a title step, about one 55 ms note
    case Pace::KeyWait:
      return {ms(50), true};  // a menu or pause sleeps until a key comes
  }
  return {ms(5), false};
}

}  // namespace zf
