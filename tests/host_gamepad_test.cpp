// Gamepads in the window: SDL's virtual pads, under the dummy video driver, pressing buttons
// and leaning sticks, reach the keyboard buffer as the right company's keystrokes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/sdl/sdl_host.h"
#include "host/window_title.h"
#include "platform/machine.h"
#include "support/test_host.h"
#include "support/virtual_pads.h"

namespace zf {
namespace {

using test::PadCase;
using test::PadRig;
using test::Step;

constexpr int kA = SDL_CONTROLLER_BUTTON_A;

TEST(Gamepads, ButtonsAndSticksTypeTheirCompanysKeys) {
  const std::vector<PadCase> cases = test::loadPadCases();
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
  EXPECT_EQ(windowTitle({rig.pads.seats()}), "Zimbro Fandle - pad 2 plays company 2 (Test Pad 2)");
  rig.run({{Step::People, 0, 0, 0, 0, {1}}});
  EXPECT_TRUE(rig.pads.takeSeatsChanged());
  EXPECT_EQ(windowTitle({rig.pads.seats()}), "Zimbro Fandle - pad 2 plays no company (Test Pad 2)");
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
