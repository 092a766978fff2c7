// Gamepads in the window: SDL's virtual pads, under the dummy video driver, pressing buttons
// and leaning sticks, reach the keyboard buffer as the right company's keystrokes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/present/window_title.h"
#include "host/sdl/sdl_host.h"
#include "host/sources/key_script.h"
#include "platform/machine.h"
#include "support/test_host.h"
#include "support/virtual_pads.h"

namespace zf {
namespace {

using test::attachVirtualPad;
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
  EXPECT_EQ(windowTitle({.pads = rig.pads.seats()}), "Zimbro Fandle");
  rig.run({{Step::Plug, 0, 0}, {Step::Plug, 0, 1}});
  EXPECT_TRUE(rig.pads.takeSeatsChanged());
  EXPECT_FALSE(rig.pads.takeSeatsChanged());
  EXPECT_EQ(windowTitle({.pads = rig.pads.seats()}),
            "Zimbro Fandle - pad 1 plays company 1 (Test Pad 1), "
            "pad 2 plays company 2 (Test Pad 2)");
  rig.run({{Step::Unplug, 0, 0}});
  EXPECT_TRUE(rig.pads.takeSeatsChanged());
  EXPECT_EQ(windowTitle({.pads = rig.pads.seats()}),
            "Zimbro Fandle - pad 2 plays company 2 (Test Pad 2)");
  rig.run({{Step::People, 0, 0, 0, 0, {1}}});
  EXPECT_TRUE(rig.pads.takeSeatsChanged());
  EXPECT_EQ(windowTitle({.pads = rig.pads.seats()}),
            "Zimbro Fandle - pad 2 plays no company (Test Pad 2)");
}

// The window itself, under the dummy drivers, with virtual pads plugged into the running host.
class WindowPads : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The dummy driver's window never has the keyboard's focus, and SDL holds back the pads'
    // events from a window without it.
    ::setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  }
  void open(std::optional<KeyScript> demo = std::nullopt) {
    SdlOptions o;
    o.gameFolder = folder.path();
    o.script = std::move(demo);
    host = SdlHost::open(std::move(o));
    ASSERT_NE(host, nullptr) << SDL_GetError();
    machine = std::make_unique<Machine>(*host);
  }
  void TearDown() override {
    if (joystick) {
      SDL_JoystickClose(joystick);
    }
    machine.reset();
    host.reset();
  }
  void plug(const char* name) {
    device = attachVirtualPad(name);
    ASSERT_GE(device, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr);
  }
  void unplug() {
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(device);
  }
  void button(int b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0); }
  std::string poll() { return machine->keyboard.pollKey(); }
  static std::string title() {
    for (Uint32 id = 1; id < 16; ++id) {
      if (SDL_Window* w = SDL_GetWindowFromID(id)) {
        const std::string t = SDL_GetWindowTitle(w);
        if (t.rfind("Zimbro Fandle", 0) == 0) {
          return t;
        }
      }
    }
    return "no window";
  }

  test::TempFolder folder;
  std::unique_ptr<SdlHost> host;
  std::unique_ptr<Machine> machine;
  int device = -1;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(WindowPads, APadTypesThroughThePollsAndTheTitleFollowsIt) {
  open();
  EXPECT_EQ(title(), "Zimbro Fandle");
  plug("Window Pad");
  EXPECT_EQ(poll(), "");
  EXPECT_EQ(title(), "Zimbro Fandle - pad 1 plays company 1 (Window Pad)");

  host->setPersonCompanies({2});
  EXPECT_EQ(title(), "Zimbro Fandle - pad 1 plays company 2 (Window Pad)");
  button(kA, true);
  EXPECT_EQ(poll(), "5");
  button(kA, false);
  EXPECT_EQ(poll(), "");

  unplug();
  EXPECT_EQ(poll(), "");
  EXPECT_EQ(title(), "Zimbro Fandle");
}

TEST_F(WindowPads, APadPluggedInBeforeTheWindowOpensPlaysFromTheStart) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  plug("Early Pad");
  open();
  EXPECT_EQ(poll(), "");
  EXPECT_EQ(title(), "Zimbro Fandle - pad 1 plays company 1 (Early Pad)");
  button(kA, true);
  EXPECT_EQ(poll(), "s");
}

// A pad's keys are typed as they happen, so they meet the buffer's waits and flushes as the
// keyboard's do: a key wait wakes, and a screen's flush drops what was typed during a pause.
TEST_F(WindowPads, APadsKeysWakeAKeyWaitAndGoWithAFlush) {
  open();
  plug("Window Pad");
  EXPECT_EQ(poll(), "");
  button(kA, true);
  const PitTicks before = host->now();
  host->waitUntil(before + 10 * kPitHz, true);
  EXPECT_LT(host->now() - before, 5 * kPitHz) << "the pad's key did not end the key wait";
  EXPECT_EQ(poll(), "s");

  button(kA, false);
  button(SDL_CONTROLLER_BUTTON_START, true);
  host->waitUntil(host->now() + kPitHz / 20, false);
  machine->keyboard.flushKeyboard();
  EXPECT_EQ(poll(), "");
}

TEST_F(WindowPads, ADemoTakesNoKeysFromThePads) {
  open(KeyScript::parse("3 d\n"));
  plug("Window Pad");
  EXPECT_EQ(poll(), "");
  button(kA, true);
  EXPECT_EQ(poll(), "");
  EXPECT_EQ(poll(), "d");
  EXPECT_EQ(poll(), "");
  EXPECT_EQ(title(), "Zimbro Fandle - pad 1 plays company 1 (Window Pad)");
}

}  // namespace
}  // namespace zf
