// The window's F2 and F3 hand a company to the computer and back, under SDL's dummy drivers:
// the title says who plays, the keys never reach the game, and the person's keys of a company
// the computer plays are left out.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "host/sdl/sdl_host.h"
#include "host/sources/computer_seats.h"
#include "platform/machine.h"
#include "support/test_host.h"

namespace zf {
namespace {

void pressKey(SDL_Scancode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = key;
  e.key.keysym.sym = SDL_GetKeyFromScancode(key);
  SDL_PushEvent(&e);
}

std::string windowTitle() {
  for (Uint32 id = 1; id < 16; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) {
      return SDL_GetWindowTitle(w);
    }
  }
  return "no window";
}

// Everything the keyboard holds, polled out.
std::string polled(Machine& m) {
  std::string keys;
  for (std::string k = m.keyboard.pollKey(); !k.empty(); k = m.keyboard.pollKey()) {
    keys += k;
  }
  return keys;
}

TEST(SdlSeats, F2AndF3HandTheCompaniesOverAndTheTitleSaysWhoPlays) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::TempFolder folder;
  Options options;
  options.computer2 = true;
  options.computerLevel = "hard";
  auto seats = std::make_shared<ComputerSeats>(options, true);
  SdlOptions o;
  o.gameFolder = folder.path();
  o.programFolder = folder.path();
  o.sources = seats->sources();
  o.seats = seats;
  auto host = SdlHost::open(std::move(o));
  ASSERT_TRUE(host) << SDL_GetError();
  Machine m(*host);
  EXPECT_EQ(windowTitle(), "Zimbro Fandle - 1: person, 2: computer (hard)");

  // Company 2 is the computer's: the person's keypad 8 is left out, the "w" of company 1 and
  // the common "p" go in.
  pressKey(SDL_SCANCODE_KP_8);
  pressKey(SDL_SCANCODE_W);
  pressKey(SDL_SCANCODE_P);
  host->beforePoll();
  EXPECT_EQ(polled(m), "wp");

  // F2: company 2 back to the person; the key itself reaches nothing.
  pressKey(SDL_SCANCODE_F2);
  host->beforePoll();
  EXPECT_EQ(polled(m), "");
  EXPECT_FALSE(seats->computerPlays(2));
  EXPECT_EQ(windowTitle(), "Zimbro Fandle - 1: person, 2: person");
  pressKey(SDL_SCANCODE_KP_8);
  host->beforePoll();
  EXPECT_EQ(polled(m), "8");

  // F3 and F2: both to the computer, which then also answers the menu.
  pressKey(SDL_SCANCODE_F3);
  pressKey(SDL_SCANCODE_F2);
  pressKey(SDL_SCANCODE_A);
  pressKey(SDL_SCANCODE_KP_4);
  host->beforePoll();
  EXPECT_EQ(polled(m), "");
  EXPECT_TRUE(seats->computerPlays(1));
  EXPECT_TRUE(seats->computerPlays(2));
  EXPECT_EQ(windowTitle(), "Zimbro Fandle - 1: computer (hard), 2: computer (hard)");
}

}  // namespace
}  // namespace zf
