// What the screen's routines check of their arguments: a call the machine refuses ends as
// its "Illegal function call", and whether a point lies on the 320x200 screen.
#pragma once

#include "platform/failure.h"
#include "platform/screen.h"

namespace zf::screen_checks {

inline void require(bool ok) {
  if (!ok) {
    fail(failure::kIllegalFunctionCall);
  }
}

inline bool onScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

}  // namespace zf::screen_checks
