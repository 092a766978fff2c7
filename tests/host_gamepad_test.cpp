// Gamepads in the window: SDL's virtual pads, under the dummy video driver, pressing buttons
// and leaning sticks, reach the keyboard buffer as the right company's keystrokes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/sdl/sdl_gamepad.h"
#include "host/sdl/sdl_host.h"
#include "host/window_title.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "support/test_host.h"

namespace zf {
namespace {

// One step of a case: at `ms`, pad `pad` (0 for the first attached) does `what`.
struct Step {
  enum What { Plug, Unplug, Press, Release, Axis, Tick, People } what;
  std::uint64_t ms = 0;
  int pad = 0;
  int control = 0;  // the button or axis
  int value = 0;    // the axis value
  std::vector<int> people = {};
};

Step plug(int pad, std::uint64_t ms = 0) { return {Step::Plug, ms, pad}; }
Step unplug(int pad, std::uint64_t ms) { return {Step::Unplug, ms, pad}; }
Step press(int pad, int button, std::uint64_t ms) { return {Step::Press, ms, pad, button}; }
Step release(int pad, int button, std::uint64_t ms) { return {Step::Release, ms, pad, button}; }
Step axis(int pad, int a, int value, std::uint64_t ms) { return {Step::Axis, ms, pad, a, value}; }
Step tick(std::uint64_t ms) { return {Step::Tick, ms}; }
Step people(std::vector<int> companies) { return {Step::People, 0, 0, 0, 0, std::move(companies)}; }

// A pad as SDL's virtual joystick with a game controller's buttons and axes in SDL's order,
// which SDL maps as a game controller of its own.
class VirtualPads {
 public:
  VirtualPads() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ok_ = SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
  }
  ~VirtualPads() {
    for (SDL_Joystick* j : joysticks_) {
      if (j) {
        SDL_JoystickClose(j);
      }
    }
    SDL_Quit();
  }
  bool ok() const { return ok_; }

  // Attaches pad `n` (numbered by the case, not by the game).
  void plug(int n, const std::string& name) {
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = name.c_str();
    const int device = SDL_JoystickAttachVirtualEx(&d);
    ASSERT_GE(device, 0) << SDL_GetError();
    if (static_cast<int>(joysticks_.size()) <= n) {
      joysticks_.resize(n + 1, nullptr);
    }
    joysticks_[n] = SDL_JoystickOpen(device);
    ASSERT_NE(joysticks_[n], nullptr) << SDL_GetError();
  }
  void unplug(int n) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(joysticks_[n]);
    SDL_JoystickClose(joysticks_[n]);
    joysticks_[n] = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) {
        SDL_JoystickDetachVirtual(i);
        return;
      }
    }
  }
  SDL_Joystick* joystick(int n) { return joysticks_.at(n); }

 private:
  bool ok_ = false;
  std::vector<SDL_Joystick*> joysticks_;
};

// The game's keyboard, fed by the pads, read back poll by poll.
struct PadRig {
  PadRig() : host(options()), keyboard(host) {}
  static HeadlessOptions options() {
    HeadlessOptions o;
    o.gameFolder = "/nonexistent";
    return o;
  }
  // Hands SDL's queued events to the pads at `ms`, then lets them repeat.
  void pump(std::uint64_t ms) {
    SDL_Event e;
    SDL_PumpEvents();
    while (SDL_PollEvent(&e)) {
      pads.event(e, ms, &keyboard);
    }
    pads.tick(ms, &keyboard);
  }
  // Every key in the buffer, in order.
  std::string typed() {
    std::string keys;
    for (std::string k = keyboard.pollKey(); !k.empty(); k = keyboard.pollKey()) {
      keys += k;
    }
    return keys;
  }
  void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      switch (s.what) {
        case Step::Plug:
          virtualPads.plug(s.pad, "Test Pad " + std::to_string(s.pad + 1));
          break;
        case Step::Unplug:
          virtualPads.unplug(s.pad);
          break;
        case Step::Press:
        case Step::Release:
          SDL_JoystickSetVirtualButton(virtualPads.joystick(s.pad), s.control,
                                       s.what == Step::Press ? 1 : 0);
          break;
        case Step::Axis:
          SDL_JoystickSetVirtualAxis(virtualPads.joystick(s.pad), s.control,
                                     static_cast<Sint16>(s.value));
          break;
        case Step::People:
          pads.setPersonCompanies(s.people);
          break;
        case Step::Tick:
          break;
      }
      pump(s.ms);
    }
  }

  VirtualPads virtualPads;
  HeadlessHost host;
  Keyboard keyboard;
  sdl::Gamepads pads;
};

constexpr int kUp = SDL_CONTROLLER_BUTTON_DPAD_UP;
constexpr int kDown = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
constexpr int kLeft = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
constexpr int kRight = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
constexpr int kA = SDL_CONTROLLER_BUTTON_A;
constexpr int kStart = SDL_CONTROLLER_BUTTON_START;
constexpr int kBack = SDL_CONTROLLER_BUTTON_BACK;
constexpr int kX = SDL_CONTROLLER_AXIS_LEFTX;
constexpr int kY = SDL_CONTROLLER_AXIS_LEFTY;

struct PadCase {
  const char* name;
  std::vector<Step> steps;
  const char* typed;
};

// Taps a button of a pad at `ms`: down, and up 50 ms later.
std::vector<Step> tap(int pad, int button, std::uint64_t ms) {
  return {press(pad, button, ms), release(pad, button, ms + 50)};
}

std::vector<Step> join(std::vector<std::vector<Step>> parts) {
  std::vector<Step> all;
  for (auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

const std::vector<PadCase>& padCases() {
  static const std::vector<PadCase> cases = {
      {"the first pad's D-pad types company 1's directions",
       join({{plug(0)}, tap(0, kUp, 0), tap(0, kDown, 100), tap(0, kLeft, 200),
             tap(0, kRight, 300)}),
       "wxad"},
      {"the second pad's D-pad types company 2's keypad directions",
       join({{plug(0), plug(1)}, tap(1, kUp, 0), tap(1, kLeft, 100), tap(1, kRight, 200),
             tap(1, kDown, 300)}),
       "8462"},
      {"A is the plunger and Start the pause, for each pad's company",
       join({{plug(0), plug(1)}, tap(0, kA, 0), tap(1, kA, 100), tap(0, kStart, 200),
             tap(1, kStart, 300)}),
       "s5pp"},
      {"the other buttons type nothing",
       join({{plug(0)}, tap(0, SDL_CONTROLLER_BUTTON_B, 0), tap(0, SDL_CONTROLLER_BUTTON_X, 100),
             tap(0, SDL_CONTROLLER_BUTTON_Y, 200), tap(0, SDL_CONTROLLER_BUTTON_GUIDE, 300),
             tap(0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 400),
             {axis(0, SDL_CONTROLLER_AXIS_RIGHTX, 32767, 500),
              axis(0, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, 550), tick(3000)}}),
       ""},
      {"the stick past the dead zone types each direction once",
       {plug(0), axis(0, kX, 30000, 0), axis(0, kX, 0, 100), axis(0, kY, -30000, 200),
        axis(0, kY, 0, 300), axis(0, kX, -30000, 400), axis(0, kX, 0, 450),
        axis(0, kY, 32767, 500), axis(0, kY, 0, 550)},
       "dwax"},
      {"a stick resting or leaning inside the dead zone types nothing",
       {plug(0), axis(0, kX, 3000, 0), axis(0, kY, -2500, 10), axis(0, kX, 16000, 100),
        axis(0, kY, -16000, 200), axis(0, kX, -16000, 300), tick(2000)},
       ""},
      {"a stick wobbling at the edge of the dead zone types once until it falls back",
       {plug(0), axis(0, kX, 17000, 0), axis(0, kX, 12000, 50), axis(0, kX, 16500, 100),
        axis(0, kX, 11000, 150), axis(0, kX, 17000, 200), axis(0, kX, 9000, 250),
        axis(0, kX, 17000, 300), axis(0, kX, 0, 350)},
       "dd"},
      {"a stick swept from right to up turns only when up clearly leads",
       {plug(0), axis(0, kX, 30000, 0), axis(0, kY, -30000, 50), axis(0, kY, -32767, 100),
        axis(0, kX, 20000, 150), axis(0, kX, 0, 200), axis(0, kY, 0, 250)},
       "dw"},
      {"a held direction repeats after half a second at the keyboard's pace, until let go",
       {plug(0), press(0, kRight, 0), tick(499), tick(500), tick(600), tick(700), tick(800),
        tick(900), tick(980), release(0, kRight, 1000), tick(3000)},
       // At 0, then 500, 592, 684, 776, 868, 960.
       "ddddddd"},
      {"a held stick repeats like a held key",
       {plug(0), axis(0, kY, 30000, 0), tick(400), tick(600), axis(0, kY, 0, 650), tick(2000)},
       "xxx"},
      {"only the direction pressed last repeats",
       {plug(0), press(0, kUp, 0), press(0, kLeft, 300), tick(700), tick(800),
        release(0, kLeft, 850), tick(2000), release(0, kUp, 2100)},
       "waa"},
      {"Back tapped, even for most of a second, types nothing",
       {plug(0), press(0, kBack, 0), tick(950), release(0, kBack, 990), press(0, kBack, 1000),
        release(0, kBack, 1050), tick(5000)},
       ""},
      {"Back held a second types the save key once",
       {plug(0), press(0, kBack, 0), tick(999), tick(1000), tick(4000), release(0, kBack, 4100),
        tick(6000)},
       "("},
      {"an unplugged pad's held direction stops; the other pad keeps its company",
       {plug(0), plug(1), press(0, kRight, 0), unplug(0, 100), tick(2000), press(1, kUp, 2100),
        release(1, kUp, 2150)},
       "d8"},
      {"a pad plugged in again takes the free first place and company 1",
       join({{plug(0), plug(1), unplug(0, 100), plug(2, 200)}, tap(2, kUp, 300),
             tap(1, kUp, 400)}),
       "w8"},
      {"with the computer on company 1 the first pad plays company 2, the second none",
       join({{people({2}), plug(0), plug(1)}, tap(0, kUp, 0), tap(0, kA, 100), tap(1, kUp, 200),
             tap(1, kA, 300), tap(1, kStart, 400)}),
       "85p"},
      {"the companies change hands while the pads stay plugged in",
       join({{plug(0), plug(1)}, tap(0, kUp, 0), {people({1})}, tap(1, kUp, 100), tap(0, kA, 200),
             {people({})}, tap(0, kA, 300)}),
       "ws"},
  };
  return cases;
}

TEST(Gamepads, ButtonsAndSticksTypeTheirCompanysKeys) {
  for (const PadCase& c : padCases()) {
    SCOPED_TRACE(c.name);
    PadRig rig;
    ASSERT_TRUE(rig.virtualPads.ok()) << SDL_GetError();
    rig.run(c.steps);
    EXPECT_EQ(rig.typed(), c.typed);
  }
}

TEST(Gamepads, SeatsFollowThePadsAndTheTitleNamesThem) {
  PadRig rig;
  ASSERT_TRUE(rig.virtualPads.ok()) << SDL_GetError();
  EXPECT_EQ(windowTitle({rig.pads.seats()}), "Zimbro Fandle");
  rig.run({plug(0), plug(1)});
  EXPECT_TRUE(rig.pads.takeSeatsChanged());
  EXPECT_FALSE(rig.pads.takeSeatsChanged());
  EXPECT_EQ(windowTitle({rig.pads.seats()}),
            "Zimbro Fandle - pad 1 plays company 1 (Test Pad 1), "
            "pad 2 plays company 2 (Test Pad 2)");
  rig.run({unplug(0, 0)});
  EXPECT_TRUE(rig.pads.takeSeatsChanged());
  EXPECT_EQ(windowTitle({rig.pads.seats()}),
            "Zimbro Fandle - pad 2 plays company 2 (Test Pad 2)");
  rig.run({people({1})});
  EXPECT_TRUE(rig.pads.takeSeatsChanged());
  EXPECT_EQ(windowTitle({rig.pads.seats()}),
            "Zimbro Fandle - pad 2 plays no company (Test Pad 2)");
}

// The window itself: a pad plugged into the running host types through its polls, and the
// window's title changes as the pad comes and goes.
TEST(Gamepads, TheWindowTakesPadsAndRetitlesItself) {
  test::TempFolder folder;
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The dummy driver's window never has the keyboard's focus, and SDL holds back the pads'
  // events from a window without it.
  ::setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  SdlOptions o;
  o.gameFolder = folder.path();
  auto host = SdlHost::open(std::move(o));
  ASSERT_NE(host, nullptr) << SDL_GetError();
  Machine m(*host);
  auto title = [] {
    for (Uint32 id = 1; id < 16; ++id) {
      if (SDL_Window* w = SDL_GetWindowFromID(id)) {
        const std::string t = SDL_GetWindowTitle(w);
        if (t.rfind("Zimbro Fandle", 0) == 0) {
          return t;
        }
      }
    }
    return std::string("no window");
  };
  EXPECT_EQ(title(), "Zimbro Fandle");

  SDL_VirtualJoystickDesc d;
  SDL_zero(d);
  d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  d.naxes = SDL_CONTROLLER_AXIS_MAX;
  d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  d.name = "Window Pad";
  const int device = SDL_JoystickAttachVirtualEx(&d);
  ASSERT_GE(device, 0) << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(device);
  ASSERT_NE(joystick, nullptr);
  EXPECT_EQ(m.keyboard.pollKey(), "");
  EXPECT_EQ(title(), "Zimbro Fandle - pad 1 plays company 1 (Window Pad)");

  host->setPersonCompanies({2});
  EXPECT_EQ(title(), "Zimbro Fandle - pad 1 plays company 2 (Window Pad)");
  SDL_JoystickSetVirtualButton(joystick, kA, 1);
  EXPECT_EQ(m.keyboard.pollKey(), "5");
  SDL_JoystickSetVirtualButton(joystick, kA, 0);
  EXPECT_EQ(m.keyboard.pollKey(), "");

  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(device);
  EXPECT_EQ(m.keyboard.pollKey(), "");
  EXPECT_EQ(title(), "Zimbro Fandle");
}

}  // namespace
}  // namespace zf
