// The events that pace the game in a window: shown or hidden, fast-forward held or let go;
// the clock its passes read, the pads' own wake-ups, and the drivers that show nothing.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/sdl/sdl_gamepad.h"
#include "host/sdl/sdl_parts.h"

namespace zf::sdl {

bool followPace(const SDL_Event& e, Clock& clock) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
          clock.setHidden(true);
          clock.setFast(false);  // the key's release may go to another window
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          clock.setHidden(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          clock.setFast(false);
          break;
        default:
          break;
      }
      return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.keysym.scancode != SDL_SCANCODE_TAB) {
        return false;
      }
      clock.setFast(e.type == SDL_KEYDOWN);
      return true;
    default:
      return false;
  }
}

PitTicks PassClock::at(PitTicks game) {
  // Two frames of the display: the passes of a frame wake at most one frame late.
  constexpr PitTicks kLateLimit = 2 * kPitHz / 60;
  if (due_ && game < *due_ + kLateLimit) {
    game = *due_;
  }
  last_ = std::max(last_, game);
  return last_;
}

std::optional<PitTicks> nextPadKey(const Gamepads& pads, const Clock& clock) {
  const auto due = pads.nextTickMs();
  if (!due) {
    return std::nullopt;
  }
  const std::uint64_t nowMs = SDL_GetTicks64();
  return clock.real() + (*due > nowMs ? mulDiv(*due - nowMs, kPitHz, 1000) : 0);
}

bool onlyAnInvisibleDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) {
    return true;
  }
  static const char* const kInvisible[] = {"offscreen", "dummy", "evdev"};
  bool invisible = false;
  for (const char* name : kInvisible) {
    invisible = invisible || std::strcmp(driver, name) == 0;
  }
  if (!invisible) {
    return false;
  }
  // SDL_VIDEODRIVER may name one driver or a list of them, separated by commas.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const std::string list = std::string(",") + (asked ? asked : "") + ",";
  return list.find(std::string(",") + driver + ",") == std::string::npos;
}

}  // namespace zf::sdl
