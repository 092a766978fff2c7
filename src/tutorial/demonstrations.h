// What each lesson's demonstration does: only that lesson's task, one key at a time, read
// from the lesson's field, with a line that says what it is doing.
#pragma once

#include <string_view>

#include "frame/state.h"
#include "tutorial/lesson_texts.h"

namespace zf {

// What a demonstration remembers between its keys.
struct DemoMemory {
  Int dockPrice = 0;  // the seller's price as the piece docked
  int presses = 0;    // advertising presses so far
};

struct DemoStep {
  char key = 0;            // the key to type now, 0 for none
  std::string_view doing;  // what it does, for the lesson's line (at most 38 characters)
};

// The demonstration's next step in `lesson` on the field `s`.
DemoStep demonstrationStep(LessonId lesson, const State& s, DemoMemory& memory);

}  // namespace zf
