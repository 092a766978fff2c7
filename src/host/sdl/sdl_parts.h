// The parts of the SDL host: video presentation, audio output and the key mapping.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "host/frame_scaler.h"
#include "host/tone_synth.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace zf::sdl {

// The window and its picture: the 320x200 frame scaled to the exact display shape with at
// most a one-pixel blend at each pixel's edge (by our own scaler, so that no renderer's
// filtering blurs it and a software renderer only copies), letterboxed and centred.
class Video {
 public:
  static std::unique_ptr<Video> open();
  ~Video();
  // Shows the frame if the screen changed, the window changed or the blink turned.
  void present(const Screen& screen, PitTicks now, bool force);
  void toggleFullscreen();
  void toggleAspect();
  void windowChanged() { dirty_ = true; }
  void setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

 private:
  Video() = default;
  SDL_Rect layout(int outW, int outH) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;  // streaming, the size the picture is shown at
  FrameScaler scaler_;
  bool tallPixels_ = true;  // the display's pixels were 1.2 times as tall as wide
  bool dirty_ = true;
  std::uint64_t shownVersion_ = ~0ull;
  bool shownBlink_ = false;
  RgbFrame rgb_{};
  int windowedW_ = 0, windowedH_ = 0;
};

// The speaker: the timeline played through the audio device at 48000 Hz mono.
class Audio {
 public:
  // nullptr when there is no audio device (the game then runs silently).
  static std::unique_ptr<Audio> open(PitTicks clockAtOpen);
  ~Audio();
  void add(const ToneSpan& tone);
  void toggleMute() { muted_ = !muted_; }

 private:
  static void callback(void* self, Uint8* stream, int bytes);
  SDL_AudioDeviceID device_ = 0;
  std::mutex mutex_;
  ToneSynth synth_;
  std::uint64_t nextSample_ = 0;
  bool muted_ = false;
};

// Where a mapped keystroke goes.
using KeyOut = std::function<void(Keystroke)>;

// The game's keys by their place on a US keyboard, the keypad digits whatever Num Lock says,
// "_" and "(" as typed on the player's own layout.
class KeyMapper {
 public:
  // Feeds one event; keystrokes for the game go to `out`.
  void event(const SDL_Event& e, const KeyOut& out);
  // Ends a batch of events: a digit-row key whose typed text was no "_" or "(" is a digit.
  void endOfBatch(const KeyOut& out);
  // When set, only the keystrokes it lets through reach the game.
  std::function<bool(Keystroke)> accept;

 private:
  void press(const KeyOut& out, Keystroke key) const {
    if (!accept || accept(key)) {
      out(key);
    }
  }
  std::optional<char> pendingDigit_;
};

}  // namespace zf::sdl
