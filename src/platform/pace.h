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

// The period of each kind of loop.
PacePeriod pacePeriod(Pace kind);

}  // namespace zf
