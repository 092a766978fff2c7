// The watch window's keys and title: no key reaches the game; these steer the watching.
//   Space         pause and go on
//   Right         one poll forward (paused)        Shift+Right  one second forward (paused)
//   + / -         faster / slower (1/4 to 16 times)
//   digits Enter  jump to that week                P digits Enter  jump to that poll
//   PageDown/Up   a week forward / back            Home         the start
//   F11, Alt+Enter full screen; F10 sound off and on; Escape forgets the digits typed
#include <SDL.h>

#include <charconv>
#include <string>

#include "host/watch/watch_parts.h"

namespace zf {
namespace {

// Turns window events into changes of the watch's pause, speed, sound, picture and jumps, and
// reports the state in the title. Events arrive through pump or straight from the wait loop, and
// both lead to handle and then key. Digits gather in `entry` until Enter makes them a jump.
// Handling an event may throw HostEndsRun, on closing or on a jump back, so state has to be in
// order before such a call.
constexpr PitTicks kTitlePeriod = kPitHz / 4;
constexpr PitTicks kFramePeriod = kPitHz / 60;
// Counts the leading "p" as well, so a poll has at most 8 digits and a week 9, which fits the
// 64-bit number parsed later.
constexpr std::size_t kLongestEntry = 9;

}  // namespace

std::int64_t WatchHost::Impl::week() const { return game ? game->s.weekNumber : 0; }

void WatchHost::Impl::pump() {
  // Seeking passes through here at every wait and poll, so only each 1024th call looks at the
  // window; the others return at once.
  if (mark && (++seekPumps % 1024) != 0) {
    return;
  }
  SDL_PumpEvents();
  SDL_Event e;
  // Taken one at a time: if handle throws, the events behind it stay queued.
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    handle(e);
  }
}

void WatchHost::Impl::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      throw HostEndsRun{};
    case SDL_WINDOWEVENT:
      video->windowChanged();
      return;
    case SDL_KEYDOWN:
      key(e.key.keysym);
      return;
    default:
      return;
  }
}

void WatchHost::Impl::key(const SDL_Keysym& k) {
  const bool shift = (k.mod & KMOD_SHIFT) != 0;
  const auto setPaused = [this](bool p) {
    // Before the change, so the time played so far is counted under the old state.
    rebase();
    paused = p;
    retitle(true);
  };
  const auto setSpeed = [this](int s) {
    rebase();
    speed = std::clamp(s, 0, kSpeeds - 1);
    retitle(true);
  };
  if (k.sym >= SDLK_0 && k.sym <= SDLK_9 && entry.size() < kLongestEntry) {
    entry += static_cast<char>('0' + (k.sym - SDLK_0));
    retitle(true);
    return;
  }
  if (k.sym >= SDLK_KP_1 && k.sym <= SDLK_KP_0 && entry.size() < kLongestEntry) {
    // SDL numbers the keypad 1 to 9 and then 0, so 0 needs its own case.
    entry += k.sym == SDLK_KP_0 ? '0' : static_cast<char>('1' + (k.sym - SDLK_KP_1));
    retitle(true);
    return;
  }
  switch (k.sym) {
    case SDLK_p:
      // Replaces whatever was typed: 1, 2, P, 7 leaves "p7".
      entry = "p";
      retitle(true);
      return;
    case SDLK_ESCAPE:
      entry.clear();
      retitle(true);
      return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: {
      if ((k.mod & KMOD_ALT) != 0) {
        video->toggleFullscreen();
        return;
      }
      const std::string digits = entry.empty() || entry[0] != 'p' ? entry : entry.substr(1);
      const bool poll = !entry.empty() && entry[0] == 'p';
      // Cleared before jumping, because a jump back throws and would leave the old digits for the
      // next run.
      entry.clear();
      if (digits.empty()) {
        retitle(true);
        return;
      }
      std::int64_t n = 0;
      std::from_chars(digits.data(), digits.data() + digits.size(), n);
      // Passing `paused` keeps the watch as it was: paused stays paused on arrival.
      jump(poll ? WatchMark::atPoll(static_cast<std::uint64_t>(n)) : WatchMark::atWeek(n), paused);
      return;
    }
    case SDLK_SPACE:
      setPaused(!paused);
      return;
    case SDLK_RIGHT:
      if (paused) {
        // Steps are tiny jumps: at poll 41 the mark is 42. Setting the mark releases the paused
        // wait, and arrival pauses again.
        jump(
            shift ? WatchMark::atTime(gameTime + kPitHz) : WatchMark::atPoll(delivery->polls() + 1),
            true);
      }
      return;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      setSpeed(speed + 1);
      return;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      setSpeed(speed - 1);
      return;
    case SDLK_PAGEDOWN:
      jump(WatchMark::atWeek(week() + 1), paused);
      return;
    case SDLK_PAGEUP:
      // An earlier week is behind the game, so this restarts it: from week 3 the mark is week 2.
      jump(WatchMark::atWeek(std::max<std::int64_t>(0, week() - 1)), paused);
      return;
    case SDLK_HOME:
      jump(WatchMark::atPoll(0), paused);
      return;
    case SDLK_F11:
      video->toggleFullscreen();
      return;
    case SDLK_F10:
      if (audio) {
        audio->toggleMute();
      }
      return;
    default:
      return;
  }
}

// `now` skips both the frame limit and the question whether a redraw is due, but not the need for
// a screen. lastPresent moves only when something was drawn.
void WatchHost::Impl::present(bool now) {
  const PitTicks real = clock->real();
  if (!screen || (!now && real - lastPresent < kFramePeriod)) {
    return;
  }
  if (auto redraw = video->nextRedraw(*screen, real); now || (redraw && *redraw <= real)) {
    video->present(*screen, real);
    lastPresent = real;
  }
}

void WatchHost::Impl::retitle(bool now) {
  const PitTicks real = clock->real();
  // Limits the text building to four times a second, except where a key or a jump must show at
  // once.
  if (!now && real - lastTitle < kTitlePeriod) {
    return;
  }
  lastTitle = real;
  std::string t = "Zimbro Fandle - watching: ";
  if (mark) {
    t += "seeking";
  } else {
    t += "week " + std::to_string(week()) + ", poll " + std::to_string(delivery->polls()) +
         ", speed " + watch::speedOf(speed).name + (paused ? ", paused" : "");
  }
  if (!entry.empty()) {
    // The underscore stands as a cursor: "p12" shows as "jump to poll 12_".
    t += entry[0] == 'p' ? " - jump to poll " + entry.substr(1) + "_"
                         : " - jump to week " + entry + "_";
  }
  // The window is touched only when the text differs from the last one set.
  if (t != title) {
    title = t;
    video->setTitle(t);
  }
}

}  // namespace zf
