// The parts of the SDL host: the clock, video presentation, audio output and the key mapping.
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "host/present/frame_scaler.h"
#include "host/present/paced_clock.h"
#include "host/present/tone_synth.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace zf::sdl {

// The real clock since the window opened and the game's paced clock on it, shared by the
// game's thread and the audio device's.
class Clock {
 public:
  Clock();
  // Real time since the window opened.
  PitTicks real() const;
  // The game's clock.
  PitTicks game() const;
  void setHidden(bool hidden);
  void setFast(bool fast);
  void setSteered(bool steered);
  struct Reading {
    PitTicks game;
    bool atRealPace;
    std::uint64_t changes;
  };
  Reading read() const;
  // The real time at which the game's clock reaches `game`; nothing while it stands still.
  std::optional<PitTicks> realWhen(PitTicks game) const;

 private:
  mutable std::mutex mutex_;
  PacedClock paced_;
  Uint64 counterAtOpen_ = 0;
  Uint64 counterHz_ = 1;
};

// The window and its picture: the 320x200 frame scaled to the exact display shape with at
// most a one-pixel blend at each pixel's edge, by our own scaler straight into the window's
// surface (no GPU renderer, so no graphics library is loaded and none filters the picture),
// letterboxed and centred. Only the rows that changed are scaled and sent.
class Video {
 public:
  // `barRows`: a strip under the picture, that many rows of the 320x240 shape tall, which
  // the host draws in itself (the watch's control bar); none by default.
  static std::unique_ptr<Video> open(int barRows = 0);
  ~Video();
  // Shows the frame if the screen changed, the window changed or the blink turned; `real`
  // is the real time, which the blink follows.
  void present(const Screen& screen, PitTicks real);
  // The real time when the picture next changes without the game drawing (the blink turns,
  // the window needs drawing again): `real` itself when it must be drawn now, nothing when
  // the picture stays as it is until the game draws.
  std::optional<PitTicks> nextRedraw(const Screen& screen, PitTicks real);
  void toggleFullscreen();
  void toggleAspect();
  void windowChanged() { dirty_ = true; }
  void setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }
  // The strip under the picture (in the window's pixels, as the last present laid it out),
  // and whether that present cleared the whole window, strip and all.
  SDL_Rect barArea() const { return bar_; }
  bool presentedWhole() const { return presentedWhole_; }
  SDL_Window* window() const { return window_; }

 private:
  Video() = default;
  SDL_Rect layout(int outW, int outH);
  bool showsBlinkingText(const Screen& screen);

  SDL_Window* window_ = nullptr;
  FrameScaler scaler_;
  std::vector<Rgb> staging_;  // the scaled picture, when the surface's pixels are not ours
  SDL_Rect dest_{};
  int barRows_ = 0;
  SDL_Rect bar_{};
  bool presentedWhole_ = false;
  bool tallPixels_ = true;  // the display's pixels were 1.2 times as tall as wide
  bool dirty_ = true;
  std::uint64_t shownVersion_ = ~0ull;
  bool shownBlink_ = false;
  std::uint64_t blinkCheckedVersion_ = ~0ull;
  bool blinkingText_ = false;
  RgbFrame rgb_{};
  int windowedW_ = 0, windowedH_ = 0;
};

// The speaker: the timeline played through the audio device at 48000 Hz mono, kept on the
// game's clock: after an underrun or a drift the device's place is brought back to it.
// Through a stretch of silence with nothing left to play the device is closed, so that no
// audio thread runs at all, and opened again when the next tone comes; a keeper thread of its
// own does both, so the game never waits for the device.
class Audio {
 public:
  // nullptr when there is no audio device (the game then runs silently).
  static std::unique_ptr<Audio> open(const Clock& clock);
  ~Audio();
  void add(const ToneSpan& tone);
  void toggleMute() { muted_ = !muted_; }
  // How often the device's place was brought back to the game's clock: late (an underrun)
  // and early (drift).
  int lateResyncs() const { return late_; }
  int earlyResyncs() const { return early_; }
  // Whether the device is closed through a silence (until the next tone).
  bool asleep() const;
  // How often a device was opened: the first, and once after each silence.
  int opens() const { return opens_; }

 private:
  explicit Audio(const Clock& clock) : clock_(clock) {}
  static void callback(void* self, Uint8* stream, int bytes);
  void fill(std::int16_t* out, std::size_t count);
  SDL_AudioDeviceID openDevice();
  // Starts the open device where the game's clock stands (under mutex_, the device paused).
  void takeUpClock();
  // The keeper thread: opens the device for a tone, closes it after a silence.
  void keep();
  void close(SDL_AudioDeviceID device);

  const Clock& clock_;
  mutable std::mutex mutex_;
  std::condition_variable keeperWork_;
  std::thread keeper_;
  std::thread closer_;  // closes a device that slept (which takes a buffer or two)
  SDL_AudioDeviceID device_ = 0;
  bool toneWaits_ = false;   // a tone came while the device was closed
  bool silentLong_ = false;  // the callback heard a stretch of silence
  bool fresh_ = false;       // the device has not asked for sound yet
  bool retiring_ = false;    // the device is being closed: its callbacks play nothing
  bool quit_ = false;
  std::uint64_t silentSamples_ = 0;
  ToneSynth synth_;
  std::int64_t nextSample_ = 0;  // negative before the timeline's start
  std::uint64_t paceChanges_ = 0;
  std::atomic<bool> muted_ = false;
  std::atomic<int> late_ = 0, early_ = 0, opens_ = 0;
};

// Where a mapped keystroke goes.
using KeyOut = std::function<void(Keystroke)>;

// The game's keys by their place on a US keyboard, the digit row and the keypad digits
// whatever the layout or Num Lock says, "_" and "(" from the keys that type them.
class KeyMapper {
 public:
  // Feeds one event; keystrokes for the game go to `out`.
  void event(const SDL_Event& e, const KeyOut& out);
  // Ends a batch of events: a shifted letter or digit key whose text is none of the
  // table's typed characters is the letter or digit of its place.
  void endOfBatch(const KeyOut& out);
  // When set, only the keystrokes it lets through reach the game.
  std::function<bool(Keystroke)> accept;

 private:
  void press(const KeyOut& out, Keystroke key) const {
    if (!accept || accept(key)) {
      out(key);
    }
  }
  std::optional<char> pending_;
  bool textTyped_ = false;  // the last key down already gave the game its keystroke
};

}  // namespace zf::sdl

namespace zf::sdl {

// The window's events that change the game's pace: hidden or minimised, the clock stands
// still; Tab held, it runs fast. Returns whether the event was the fast-forward key's (no
// key of the game's).
bool followPace(const SDL_Event& e, Clock& clock);

// The game's clock as a window's passes read it. The passes that run together at a frame's
// end each run at the time they were due, as a headless run's clock has it, so that what
// they queue sounds where it belongs: a tune played note by note keeps its notes end to end.
// A pass later than two frames takes up the clock itself. It never goes back.
class PassClock {
 public:
  PitTicks at(PitTicks game);
  // The wait for `due` ended (at `due` or later).
  void ranLate(PitTicks due) { due_ = due; }
  // A key ended the wait: the pass runs now.
  void ranNow() { due_.reset(); }

 private:
  std::optional<PitTicks> due_;
  PitTicks last_ = 0;
};

class Gamepads;
// The real time a held pad next types (its repeat, its held save); nothing while none is held.
std::optional<PitTicks> nextPadKey(const Gamepads& pads, const Clock& clock);

// Whether SDL found no display and fell back to a driver that shows nothing, which the
// player did not ask for by SDL_VIDEODRIVER.
bool onlyAnInvisibleDisplay();

}  // namespace zf::sdl
