// The watcher's keys and the bar's clicks.
#include "host/sdl/watch_controls.h"

#include <charconv>

#include "host/watch/live_follow.h"

namespace zf::sdl {
namespace {

// This counts the leading letter, so eight digits fit. The largest number is 99999999, which
// neither the parse nor the cast to a signed week can overflow.
constexpr std::size_t kLongestEntry = 9;

}  // namespace

// Digits with nothing begun mean a week: 1 then 2 gives "w12", while P beforehand has left "p", so
// 3, 4, 0 gives "p340". Digits past the eighth are dropped.
void WatchControls::typed(char c) {
  if (entry_.empty()) {
    entry_ = "w";
  }
  if (entry_.size() < kLongestEntry) {
    entry_ += c;
  }
}

WindowKey WatchControls::key(const SDL_Keysym& k) {
  watch::Core& core = core_;
  // Most jumps below hand this on, so that a jump made while paused stays paused and one made
  // while playing plays on.
  const bool paused = core.paused();
  if (k.sym >= SDLK_0 && k.sym <= SDLK_9) {
    typed(static_cast<char>('0' + (k.sym - SDLK_0)));
    return WindowKey::kNone;
  }
  // SDL numbers the keypad's digits 1 to 9 and then 0, so zero ends the range and needs its own
  // case.
  if (k.sym >= SDLK_KP_1 && k.sym <= SDLK_KP_0) {
    typed(k.sym == SDLK_KP_0 ? '0' : static_cast<char>('1' + (k.sym - SDLK_KP_1)));
    return WindowKey::kNone;
  }
  switch (k.sym) {
    case SDLK_p:
      entry_ = "p";
      return WindowKey::kNone;
    case SDLK_k:
      showKeys_ = !showKeys_;
      return WindowKey::kNone;
    case SDLK_ESCAPE:
      entry_.clear();
      return WindowKey::kNone;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: {
      // Tested before the entry is touched, so going full screen keeps a half-typed jump.
      if ((k.mod & KMOD_ALT) != 0) {
        return WindowKey::kFullscreen;
      }
      std::uint64_t n = 0;
      // A lone "p" has no digits: Enter then only clears it and jumps nowhere.
      const bool any = entry_.size() > 1;
      if (any) {
        std::from_chars(entry_.data() + 1, entry_.data() + entry_.size(), n);
      }
      const bool poll = !entry_.empty() && entry_[0] == 'p';
      entry_.clear();
      if (any && poll) {
        core.jumpToPoll(n, paused);
      } else if (any) {
        core.jumpToWeek(static_cast<std::int64_t>(n), paused);
      }
      return WindowKey::kNone;
    }
    case SDLK_SPACE:
      core.setPaused(!paused);
      return WindowKey::kNone;
    case SDLK_RIGHT:
      if ((k.mod & KMOD_SHIFT) != 0) {
        core.stepSecond();
      } else {
        core.stepPoll();
      }
      return WindowKey::kNone;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      // The speed is a step number that watch::speedOf names, not a factor.
      core.setSpeed(core.speed() + 1);
      return WindowKey::kNone;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      core.setSpeed(core.speed() - 1);
      return WindowKey::kNone;
    case SDLK_PAGEDOWN:
      core.jumpToWeek(core.week() + 1, paused);
      return WindowKey::kNone;
    case SDLK_PAGEUP:
      core.jumpToWeek(core.week() - 1, paused);
      return WindowKey::kNone;
    case SDLK_HOME:
      core.jumpToPoll(0, paused);
      return WindowKey::kNone;
    case SDLK_END: {
      const watch::RecordIndex& index = core.index();
      // The test on the poll also keeps the subtraction below from passing under zero early in a
      // game.
      if (index.end.time == 0 && index.end.poll > watch::kLiveLag) {
        // A game watched live has no end yet: the edge, as far as the host has settled it.
        core.jumpToPoll(index.end.poll - watch::kLiveLag, false);
      } else {
        // A finished record is left paused at its end, even if it was playing before.
        core.jump(watch::Mark::atTime(index.end.time), true);
      }
      return WindowKey::kNone;
    }
    case SDLK_RIGHTBRACKET:
    case SDLK_LEFTBRACKET:
      jumpToEvent(k.sym == SDLK_RIGHTBRACKET);
      return WindowKey::kNone;
    case SDLK_F11:
      return WindowKey::kFullscreen;
    case SDLK_F10:
      return WindowKey::kMute;
    default:
      return WindowKey::kNone;
  }
}

// This relies on the events standing in poll order: forward stops at the first later one, backward
// keeps the last earlier one. An event at the present poll is passed over, so with events at 100,
// 250 and 400 and the watcher at 250, ] goes to 400 and [ to 100. With none on that side nothing
// happens. The jump lands paused.
void WatchControls::jumpToEvent(bool forward) {
  const std::uint64_t here = core_.poll();
  const watch::Event* to = nullptr;
  for (const watch::Event& e : core_.index().events) {
    if (forward && e.at.poll > here) {
      to = &e;
      break;
    }
    if (!forward && e.at.poll < here) {
      to = &e;
    }
  }
  if (to) {
    core_.jump(to->byTime ? watch::Mark::atTime(to->at.time) : watch::Mark::atPoll(to->at.poll),
               true);
  }
}

// A jump from the bar keeps the present pause, unlike the bracket keys, which always land paused.
void WatchControls::click(const BarAction& a) {
  switch (a.kind) {
    case BarAction::Kind::kPause:
      core_.setPaused(!core_.paused());
      return;
    case BarAction::Kind::kStepPoll:
      core_.stepPoll();
      return;
    case BarAction::Kind::kStepSecond:
      core_.stepSecond();
      return;
    case BarAction::Kind::kSlower:
      core_.setSpeed(core_.speed() - 1);
      return;
    case BarAction::Kind::kFaster:
      core_.setSpeed(core_.speed() + 1);
      return;
    case BarAction::Kind::kKeys:
      showKeys_ = !showKeys_;
      return;
    case BarAction::Kind::kJump:
      core_.jump(a.mark, core_.paused());
      return;
    case BarAction::Kind::kNone:
      return;
  }
}

}  // namespace zf::sdl
