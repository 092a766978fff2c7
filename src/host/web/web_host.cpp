// The web host's clock, canvas, keys, sound and saved files, through a few page functions.
#include "host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace {

// The page (web/page.js) provides these on Module.
EM_JS(double, zf_now_ms, (), { return performance.now(); });
// 1 while the page is hidden, 2 while fast-forward is held.
EM_JS(int, zf_page_pace, (), { return Module.zfPace(); });
EM_JS(int, zf_next_key, (), { return Module.zfNextKey(); });
// Reads the connected pads (their presses become keys); how many are connected.
EM_JS(int, zf_read_pads, (), { return Module.zfReadPads ? Module.zfReadPads() : 0; });
EM_JS(void, zf_play_tone, (double startMs, double endMs, int hz),
      { Module.zfPlayTone(startMs, endMs, hz); });
EM_JS(void, zf_sync_files, (), { Module.zfSyncFiles(); });
// Sleeps for `ms`, or less: the page wakes the game at once for a key or a change of pace.
EM_ASYNC_JS(void, zf_sleep, (double ms), { await Module.zfSleep(ms); });
EM_JS(int, zf_next_hand_over, (), { return Module.zfNextHandOver ? Module.zfNextHandOver() : -1; });
EM_JS(void, zf_show_seats, (const char* title, int computer1, int computer2), {
  if (Module.zfShowSeats) {
    Module.zfShowSeats(UTF8ToString(title), computer1, computer2);
  }
});

}  // namespace

namespace zf {

WebHost::WebHost() : startMs_(zf_now_ms()) {}

void WebHost::attach(const Screen& screen, Keyboard& keyboard) {
  screen_ = &screen;
  keyboard_ = &keyboard;
}

PitTicks WebHost::realNow() const { return ticksOfMs(std::max(0.0, zf_now_ms() - startMs_)); }

void WebHost::followPage() {
  const int pace = zf_page_pace();
  const bool hidden = (pace & 1) != 0;
  if (hidden && !hidden_ && onHidden_) {
    onHidden_();
  }
  hidden_ = hidden;
  const PitTicks real = realNow();
  waits_.pace().setHidden((pace & 1) != 0, real);
  waits_.pace().setFast((pace & 2) != 0, real);
  waits_.pace().setSteered(playersSteer(), real);
}

PitTicks WebHost::now() {
  followPage();
  return waits_.now(realNow());
}

bool WebHost::takeKeys() {
  if (!keyboard_) {
    return false;
  }
  // The page's F2, F3 and buttons: the company handed to the computer or back.
  for (int co = zf_next_hand_over(); co >= 0; co = zf_next_hand_over()) {
    if (seats_ && (co == 1 || co == 2)) {
      seats_->toggle(co);
      zf_show_seats(seats_->title().c_str(), seats_->computerPlays(1), seats_->computerPlays(2));
    }
  }
  // Each key is its character code, or 256 x scan code for a key without one.
  bool took = false;
  for (int k = zf_next_key(); k >= 0; k = zf_next_key()) {
    const Keystroke key{static_cast<std::uint8_t>(k & 0xFF), static_cast<std::uint8_t>(k >> 8)};
    if (capture_) {
      capture_(key);
      took = true;
    } else if (!seats_ || seats_->personMayType(key)) {
      keyboard_->press(key);
      took = true;
    }
  }
  return took;
}

void WebHost::seat(std::shared_ptr<ComputerSeats> seats) {
  seats_ = std::move(seats);
  zf_show_seats(seats_->title().c_str(), seats_->computerPlays(1), seats_->computerPlays(2));
}

void WebHost::present(bool force) {
  if (!screen_) {
    return;
  }
  const bool blinkOn = blinkLit(now());
  const bool blinkMatters = !screen_->graphicsMode();
  if (!force && screen_->version() == shownVersion_ && (!blinkMatters || blinkOn == shownBlink_) &&
      picture_.fitsCanvas()) {
    return;
  }
  picture_.show(*screen_, blinkOn);
  shownVersion_ = screen_->version();
  shownBlink_ = blinkOn;
}

void WebHost::presentNow() { present(true); }

void WebHost::waitUntil(PitTicks until, bool wakeOnKey) {
  bool keyCame = false;
  for (;;) {
    keyCame = takeKeys() || keyCame;
    if (wakeOnKey && keyboard_ && keyboard_->hasWaiting()) {
      return;
    }
    followPage();
    const PitTicks real = realNow();
    std::optional<PitTicks> turn;
    if (screen_ && !screen_->graphicsMode()) {
      turn = nextBlinkTurn(waits_.now(real));
    }
    std::optional<double> sleepMs = waits_.look(until, real, keyCame, turn);
    if (!sleepMs) {
      return;
    }
    // A pad has no events for its buttons: while one is connected the game wakes at least
    // once a batch to read it, as it does anyway while the field runs.
    if (padsConnected_) {
      sleepMs = std::min(*sleepMs, PageWaits::kBatchMs);
    }
    // What the passes drew is shown while the game sleeps; the page's event loop runs
    // meanwhile: keys, frames and sound go on.
    present(false);
    zf_sleep(*sleepMs);
    waits_.woke(realNow());
    // The pads are read at the game's own wake-ups, not by a frame loop of their own, nor at
    // every pass of a batch.
    padsConnected_ = zf_read_pads() > 0;
  }
}

void WebHost::beforePoll() {
  takeKeys();
  delivery_.beforePoll(keyboard_, *this);
}

void WebHost::playTone(const ToneSpan& tone) {
  if (tone.frequency <= 0 || !waits_.pace().atRealPace()) {
    return;  // a rest is silence; hidden or fast-forwarded, the sound is not heard
  }
  // The game's time to the page's: the clock runs at real pace since its last change. A tone
  // of a pass that ran ahead plays at its own time.
  const PitTicks real = realNow();
  const PitTicks game = waits_.pace().at(real);
  const double toMs = 1000.0 / static_cast<double>(kPitHz);
  const double nowMs = startMs_ + static_cast<double>(real) * toMs;
  auto pageMs = [&](PitTicks t) {
    return nowMs + (static_cast<double>(t) - static_cast<double>(game)) * toMs;
  };
  zf_play_tone(pageMs(tone.start), pageMs(tone.end), tone.frequency);
}

void WebHost::fileWritten() { zf_sync_files(); }

}  // namespace zf
