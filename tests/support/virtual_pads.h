// Virtual gamepads for tests: SDL's virtual joysticks under the dummy video driver, the
// window's pads typing into a keyboard, and the table of pad cases that the page's test shares.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/sdl/sdl_gamepad.h"
#include "platform/keyboard.h"

namespace zf::test {

// One step of a case: at `ms`, pad `pad` (numbered by the case, in the order plugged) does
// `what`; read from the cases that the page's test shares.
struct Step {
  enum What { Plug, Unplug, Press, Release, Axis, Tick, People } what;
  std::uint64_t ms = 0;
  int pad = 0;
  int control = 0;  // the button or axis
  int value = 0;    // the axis value
  std::vector<int> people = {};
};

struct PadCase {
  std::string name;
  std::vector<Step> steps;
  std::string typed;
};

// The cases of tests/cases/gamepad_cases.json.
std::vector<PadCase> loadPadCases();

// Attaches SDL's virtual joystick with a game controller's buttons and axes in SDL's order,
// which SDL maps as a game controller of its own: its device index, or -1 (SDL_GetError says).
int attachVirtualPad(const char* name);

// Pads as such virtual joysticks. Brings SDL up and shuts it down.
class VirtualPads {
 public:
  VirtualPads();
  ~VirtualPads();
  bool ok() const { return ok_; }
  // Attaches pad `n` (numbered by the case, not by the game).
  void plug(int n, const std::string& name);
  void unplug(int n);
  SDL_Joystick* joystick(int n) { return joysticks_.at(n); }

 private:
  bool ok_ = false;
  std::vector<SDL_Joystick*> joysticks_;
};

// The game's keyboard, fed by the window's pads, read back poll by poll.
struct PadRig {
  PadRig();
  // Hands SDL's queued events to the pads at `ms`, then lets them repeat.
  void pump(std::uint64_t ms);
  // Every key in the buffer, in order.
  std::string typed();
  void run(const std::vector<Step>& steps);

  VirtualPads virtualPads;
  HeadlessHost host;
  Keyboard keyboard;
  sdl::Gamepads pads;
};

}  // namespace zf::test
