// The three levels of the menu and the lengths a week can have: the one home of these
// figures for the menu, the start-up (whose starting values are the Beginner's), the week
// end, the saved game's checks and the tutorial.
#pragma once

#include "frame/state.h"

namespace zf {

// Weeks grow shorter by this many passes at every week end, down to the shortest week.
inline constexpr Int kWeekShortening = 250;
inline constexpr Int kShortestWeek = 12000;

struct Level {
  const char* key;  // the menu's key for it
  Int cash;         // each company's starting cash
  Int paintPeriod;  // passes between the steps of a piece that paints
  Int weekTicks;    // the first week's passes
};

inline constexpr Level kLevels[] = {
    {"1", 1200, 6, 15500},         // Beginner: the starting values as they are
    {"2", 800, 4, 14000},          // Expert
    {"3", 400, 2, kShortestWeek},  // Tycoon: every week as short as a week gets
};
inline constexpr const Level& kBeginner = kLevels[0];

// The first week of the start-up and of the Beginner, the longest a week can be.
inline constexpr Int kLongestWeek = kBeginner.weekTicks;

}  // namespace zf
