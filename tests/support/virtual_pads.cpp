// Virtual gamepads for tests, and the shared table of pad cases read from its file.
#include "support/virtual_pads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace zf::test {

// Plays tables of gamepad steps through SDL's virtual joysticks and collects the keys they type.
// The table's JSON becomes steps with times in milliseconds; a PadRig applies each step to its
// virtual pad, then pumps SDL's events into the game's pads, which type into the keyboard that
// typed() empties. The times come from the table, not from a clock, so a case runs without
// waiting. A pad must be plugged before a step presses, moves or unplugs it.
std::vector<PadCase> loadPadCases() {
  std::ifstream in(std::string(ZIMBRO_SOURCE_DIR) + "/tests/cases/gamepad_cases.json");
  const auto json = nlohmann::json::parse(in);
  std::vector<PadCase> cases;
  for (const auto& c : json.at("cases")) {
    PadCase pc{c.at("name"), {}, c.at("typed")};
    std::uint64_t ms = 0;
    for (const auto& s : c.at("steps")) {
      // A step without "at" keeps the time reached so far.
      ms = s.value("at", ms);
      const int pad = s.value("pad", 0);
      auto button = [](const std::string& name) {
        // The table's short direction names become SDL's; other names go to SDL as they stand.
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
        // A tap moves the time on to its release: after a tap at 100, a step without "at" happens
        // at 150.
        ms += 50;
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

VirtualPads::VirtualPads() {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ok_ = SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
}

VirtualPads::~VirtualPads() {
  // Unplugged pads and numbers never plugged are null here. The others are closed while SDL is
  // still up.
  for (SDL_Joystick* j : joysticks_) {
    if (j) {
      SDL_JoystickClose(j);
    }
  }
  SDL_Quit();
}

int attachVirtualPad(const char* name) {
  SDL_VirtualJoystickDesc d;
  SDL_zero(d);
  // SDL refuses a description whose version isn't the one it knows.
  d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  d.naxes = SDL_CONTROLLER_AXIS_MAX;
  d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  d.name = name;
  return SDL_JoystickAttachVirtualEx(&d);
}

void VirtualPads::plug(int n, const std::string& name) {
  const int device = attachVirtualPad(name.c_str());
  ASSERT_GE(device, 0) << SDL_GetError();
  // Pads may be plugged in any order: plugging 2 first makes three slots, with 0 and 1 null.
  if (static_cast<int>(joysticks_.size()) <= n) {
    joysticks_.resize(n + 1, nullptr);
  }
  joysticks_[n] = SDL_JoystickOpen(device);
  ASSERT_NE(joysticks_[n], nullptr) << SDL_GetError();
}

void VirtualPads::unplug(int n) {
  // The instance id is read before the close, after which the pointer is no longer valid. The
  // device has to be searched for by that id, because device indexes shift as pads go: with pads 0
  // and 1 attached, detaching the first moves the second to index 0.
  const SDL_JoystickID id = SDL_JoystickInstanceID(joysticks_.at(n));
  SDL_JoystickClose(joysticks_[n]);
  joysticks_[n] = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      return;
    }
  }
}

// The header declares virtualPads first and pads last, so SDL is up before the game's pads are
// made and shuts down only after they are gone.
PadRig::PadRig() : host(HeadlessOptions{}), keyboard(host) {}

void PadRig::pump(std::uint64_t ms) {
  SDL_Event e;
  SDL_PumpEvents();
  while (SDL_PollEvent(&e)) {
    pads.event(e, ms, &keyboard);
  }
  // Comes after the queue is empty, so that a release handed over at this time is known before the
  // pads repeat anything.
  pads.tick(ms, &keyboard);
}

std::string PadRig::typed() {
  std::string keys;
  // An empty string means that no key is left. Reading takes the keys out, so a second call gives
  // only those typed since.
  for (std::string k = keyboard.pollKey(); !k.empty(); k = keyboard.pollKey()) {
    keys += k;
  }
  return keys;
}

void PadRig::run(const std::vector<Step>& steps) {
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
        // This only sets the virtual pad's state; SDL makes the event from it when the pump below
        // updates the joysticks.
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
      // Changes nothing on the pads: the pump below just brings them to a later time, which is how
      // a case lets a held button repeat.
      case Step::Tick:
        break;
    }
    pump(s.ms);
  }
}

}  // namespace zf::test
