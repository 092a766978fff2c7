// The window's gamepads: SDL's game controllers, each in a numbered place that decides the
// company it plays, typing that company's keys into the keyboard buffer as a player would.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/present/window_title.h"
#include "host/sources/pad_keys.h"
#include "platform/keyboard.h"

namespace zf::sdl {

class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads() { closeAll(); }
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Brings up SDL's game controllers; false (SDL_GetError says why) when there are none to
  // be had. Pads plugged in already then arrive as events, like the ones plugged in later.
  static bool startSdl();

  // Takes a game controller event at `nowMs`: a pad comes or goes, or its buttons and stick
  // type into `out` (nullptr: the pad is followed but types nothing, as in a demo). Returns
  // false for every other event.
  bool event(const SDL_Event& e, std::uint64_t nowMs, Keyboard* out);
  // The repeats of held directions and the held save that are due by `nowMs`.
  void tick(std::uint64_t nowMs, Keyboard* out);
  // When the next repeat or held save is due (SDL's ticks); nothing while no pad holds one.
  std::optional<std::uint64_t> nextTickMs() const;

  // The companies that a person plays, in the order the pads take them: {1, 2} when both
  // are people's (the default), {2} when the computer plays company 1, {} when it plays both.
  // Pad 1 plays the first, pad 2 the second; any further pad plays none.
  void setPersonCompanies(const std::vector<int>& companies);

  // Lets go of every pad (before SDL itself is shut down).
  void closeAll();

  // The pads plugged in, by number.
  std::vector<PadSeat> seats() const;
  // True once after a pad came or went or changed its company (the title then changes).
  bool takeSeatsChanged();

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    int number = 0;
    std::string name;
    int x = 0, y = 0;
    PadKeys keys;
  };

  void open(int deviceIndex);
  void close(SDL_JoystickID id);
  Pad* find(SDL_JoystickID id);
  int companyOf(int number) const;
  static void press(const std::vector<Keystroke>& typed, Keyboard* out);

  std::vector<Pad> pads_;  // in the order of their numbers
  std::vector<int> personCompanies_{1, 2};
  bool seatsChanged_ = false;
};

}  // namespace zf::sdl
