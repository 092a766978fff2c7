// The watcher's keys and the bar's clicks, turned into the watch's controls (the keys are
// listed in watch_window.h). None reaches the game.
#pragma once

#include <SDL.h>

#include <string>

#include "host/sdl/watch_bar.h"
#include "host/watch/watch_core.h"

namespace zf::sdl {

// What a key asks of the window itself rather than of the watching.
enum class WindowKey { kNone, kFullscreen, kMute };

class WatchControls {
 public:
  explicit WatchControls(watch::Core& core) : core_(core) {}

  WindowKey key(const SDL_Keysym& k);
  void click(const BarAction& action);
  // A jump being typed: "" none, "w12" to a week, "p340" to a poll.
  const std::string& entry() const { return entry_; }
  // Whether each company's last keys are shown beside the timeline (K).
  bool showKeys() const { return showKeys_; }

 private:
  void typed(char digit);
  void jumpToEvent(bool forward);

  watch::Core& core_;
  std::string entry_;
  bool showKeys_ = false;
};

}  // namespace zf::sdl
