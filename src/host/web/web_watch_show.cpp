// What the page's two watches do alike: the bar's commands, the frame on the canvas.
#include "host/web/web_watch_show.h"

namespace zf::web {

void applyWatchCommand(watch::Core& core, int op, double value, bool pauseThere) {
  // A negative value becomes 0 before the cast, since turning a negative double into an unsigned
  // integer is undefined; a fraction is cut off, so 12.7 gives 12.
  const auto whole = static_cast<std::uint64_t>(value < 0 ? 0 : value);
  switch (op) {
    case kPause:
      core.setPaused(value != 0);
      break;
    case kSpeed:
      core.setSpeed(static_cast<int>(value));
      break;
    case kPoll:
      core.jumpToPoll(whole, pauseThere);
      break;
    case kWeek:
      core.jumpToWeek(static_cast<std::int64_t>(whole), pauseThere);
      break;
    case kStep:
      core.stepPoll();
      break;
    case kSecond:
      core.stepSecond();
      break;
    case kTime:
      core.jump(watch::Mark::atTime(whole), pauseThere);
      break;
    default:
      break;
  }
}

void WatchFrame::present(PitTicks gameTime, bool force) {
  if (!screen_) {
    return;
  }
  const bool blinkOn = blinkLit(gameTime);
  // The canvas is left alone only while the screen's version is the one last shown, the blink has
  // not turned (graphics mode ignores it) and the picture still fits. attach() resets the shown
  // version, so a new screen does not pass for the old one.
  if (!force && screen_->version() == shownVersion_ &&
      (screen_->graphicsMode() || blinkOn == shownBlink_) && picture_.fitsCanvas()) {
    return;
  }
  picture_.show(*screen_, blinkOn);
  shownVersion_ = screen_->version();
  shownBlink_ = blinkOn;
}

}  // namespace zf::web
