// Gamepads in the window: SDL's virtual pads, under the dummy video driver, pressing buttons
// and leaning sticks, reach the keyboard buffer as the right company's keystrokes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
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

constexpr int kA = SDL_CONTROLLER_BUTTON_A;

struct PadCase {
  std::string name;
  std::vector<Step> steps;
  std::string typed;
};

std::vector<PadCase> loadPadCases() {
  std::ifstream in(std::string(ZIMBRO_SOURCE_DIR) + "/tests/cases/gamepad_cases.json");
  const auto json = nlohmann::json::parse(in);
  std::vector<PadCase> cases;
  for (const auto& c : json.at("cases")) {
    PadCase pc{c.at("name"), {}, c.at("typed")};
    std::uint64_t ms = 0;
    for (const auto& s : c.at("steps")) {
      ms = s.value("at", ms);
      const int pad = s.value("pad", 0);
      auto button = [](const std::string& name) {
        const int b = SDL_GameControllerGetButtonFromString(name == "up"      ? "dpup"
                                                            : name == "down"  ? "dpdown"
                                                            : name == "left"  ? "dpleft"
                                                            : name == "right" ? "dpright"
                                                                              : name.c_str());
        EXPECT_NE(b, SDL_CONTROLLER_BUTTON_INVALID) << name;
        return b;
      };
      if (s.contains("plug")) {
        pc.steps.push_back({Step::Plug, ms, s.at("plug").get<int>()});
      } else if (s.contains("unplug")) {
        pc.steps.push_back({Step::Unplug, ms, s.at("unplug").get<int>()});
      } else if (s.contains("press")) {
        pc.steps.push_back({Step::Press, ms, pad, button(s.at("press"))});
      } else if (s.contains("release")) {
        pc.steps.push_back({Step::Release, ms, pad, button(s.at("release"))});
      } else if (s.contains("tap")) {
        pc.steps.push_back({Step::Press, ms, pad, button(s.at("tap"))});
        pc.steps.push_back({Step::Release, ms + 50, pad, button(s.at("tap"))});
      } else if (s.contains("axis")) {
        const std::string name = s.at("axis");
        const int a = SDL_GameControllerGetAxisFromString(name.c_str());
        EXPECT_NE(a, SDL_CONTROLLER_AXIS_INVALID) << name;
        pc.steps.push_back({Step::Axis, ms, pad, a, s.at("value").get<int>()});
      } else if (s.contains("tick")) {
        pc.steps.push_back({Step::Tick, ms});
      } else if (s.contains("people")) {
        pc.steps.push_back({Step::People, ms, 0, 0, 0, s.at("people").get<std::vector<int>>()});
      } else {
        ADD_FAILURE() << "a step of no kind in " << pc.name;
      }
    }
    cases.push_back(std::move(pc));
  }
  return cases;
}

TEST(Gamepads, ButtonsAndSticksTypeTheirCompanysKeys) {
  const std::vector<PadCase> cases = loadPadCases();
  ASSERT_GE(cases.size(), 10u);
  for (const PadCase& c : cases) {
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
  rig.run({{Step::Plug, 0, 0}, {Step::Plug, 0, 1}});
  EXPECT_TRUE(rig.pads.takeSeatsChanged());
  EXPECT_FALSE(rig.pads.takeSeatsChanged());
  EXPECT_EQ(windowTitle({rig.pads.seats()}),
            "Zimbro Fandle - pad 1 plays company 1 (Test Pad 1), "
            "pad 2 plays company 2 (Test Pad 2)");
  rig.run({{Step::Unplug, 0, 0}});
  EXPECT_TRUE(rig.pads.takeSeatsChanged());
  EXPECT_EQ(windowTitle({rig.pads.seats()}),
            "Zimbro Fandle - pad 2 plays company 2 (Test Pad 2)");
  rig.run({{Step::People, 0, 0, 0, 0, {1}}});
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
