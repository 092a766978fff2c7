// What the page's two watches (of a record, of a network game) do alike: the bar's commands
// steering the watch core, and the frame put on the canvas when it changed.
#pragma once

#include <cstdint>

#include "host/watch/watch_core.h"
#include "host/web/web_picture.h"
#include "platform/screen.h"

namespace zf::web {

// The bar's operations, as web/watch.js sends them.
enum WatchOp { kPause = 1, kSpeed, kPoll, kWeek, kStep, kSecond, kTime };

// One of the bar's commands, `value` its argument; a jump leaves the watch paused there when
// `pauseThere`.
void applyWatchCommand(watch::Core& core, int op, double value, bool pauseThere);

// The watched game's screen on the page's canvas.
class WatchFrame {
 public:
  void attach(const Screen& screen) {
    screen_ = &screen;
    shownVersion_ = ~0ull;
  }
  // The frame, when it changed or the blink turned (at game time `gameTime`), at the size the
  // canvas has now; `force` puts it anyway.
  void present(PitTicks gameTime, bool force);

 private:
  const Screen* screen_ = nullptr;
  WebPicture picture_;
  std::uint64_t shownVersion_ = ~0ull;
  bool shownBlink_ = false;
};

}  // namespace zf::web
