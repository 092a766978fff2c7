// SDL's game controllers as the players' pads: plugged in before or during the game, numbered
// by the first free place, their buttons and left stick handed to the pad's rules.
#include "host/sdl/sdl_gamepad.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace zf::sdl {
namespace {

std::optional<PadButton> padButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::South;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool Gamepads::startSdl() {
  // The plunger sits where the thumb rests, at the south button, on every pad: SDL would
  // otherwise follow a Nintendo pad's labels and put "A" at the east.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void Gamepads::closeAll() {
  for (Pad& pad : pads_) {
    SDL_GameControllerClose(pad.controller);
  }
  pads_.clear();
}

bool Gamepads::event(const SDL_Event& e, std::uint64_t nowMs, Keyboard* out) {
  std::vector<Keystroke> typed;
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      open(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      close(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = find(e.cbutton.which);
      const auto button = padButton(e.cbutton.button);
      if (pad && button) {
        pad->keys.button(*button, e.type == SDL_CONTROLLERBUTTONDOWN, nowMs, typed);
      }
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad* pad = find(e.caxis.which);
      if (!pad) {
        break;
      }
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        pad->x = e.caxis.value;
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        pad->y = e.caxis.value;
      } else {
        break;
      }
      pad->keys.stick(pad->x, pad->y, nowMs, typed);
      break;
    }
    default:
      return false;
  }
  press(typed, out);
  return true;
}

std::optional<std::uint64_t> Gamepads::nextTickMs() const {
  std::optional<std::uint64_t> next;
  for (const Pad& pad : pads_) {
    if (const auto due = pad.keys.nextTickMs()) {
      next = next ? std::min(*next, *due) : *due;
    }
  }
  return next;
}

void Gamepads::tick(std::uint64_t nowMs, Keyboard* out) {
  std::vector<Keystroke> typed;
  for (Pad& pad : pads_) {
    pad.keys.tick(nowMs, typed);
  }
  press(typed, out);
}

void Gamepads::setPersonCompanies(const std::vector<int>& companies) {
  std::vector<int> valid;
  for (int c : companies) {
    if ((c == 1 || c == 2) && std::find(valid.begin(), valid.end(), c) == valid.end()) {
      valid.push_back(c);
    }
  }
  personCompanies_ = valid;
  for (Pad& pad : pads_) {
    const int company = companyOf(pad.number);
    if (company != pad.keys.company()) {
      pad.keys.setCompany(company);
      seatsChanged_ = true;
    }
  }
}

std::vector<PadSeat> Gamepads::seats() const {
  std::vector<PadSeat> seats;
  for (const Pad& pad : pads_) {
    seats.push_back({pad.number, pad.name, pad.keys.company()});
  }
  return seats;
}

bool Gamepads::takeSeatsChanged() { return std::exchange(seatsChanged_, false); }

void Gamepads::open(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (find(id)) {
    SDL_GameControllerClose(controller);  // already ours: SDL counts each opening
    return;
  }
  // A pad takes the lowest free number, so a pad unplugged and plugged in again finds its
  // company where it left it, and the other player's pad keeps its own.
  int number = 1;
  auto at = pads_.begin();
  while (at != pads_.end() && at->number == number) {
    ++number;
    ++at;
  }
  Pad pad;
  pad.controller = controller;
  pad.id = id;
  pad.number = number;
  const char* name = SDL_GameControllerName(controller);
  pad.name = name ? name : "";
  pad.keys.setCompany(companyOf(number));
  // The pad's own player light, where it has one, shows its number.
  SDL_GameControllerSetPlayerIndex(controller, number - 1);
  pads_.insert(at, std::move(pad));
  seatsChanged_ = true;
}

void Gamepads::close(SDL_JoystickID id) {
  const auto at =
      std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
  if (at == pads_.end()) {
    return;
  }
  SDL_GameControllerClose(at->controller);
  pads_.erase(at);
  seatsChanged_ = true;
}

Gamepads::Pad* Gamepads::find(SDL_JoystickID id) {
  for (Pad& pad : pads_) {
    if (pad.id == id) {
      return &pad;
    }
  }
  return nullptr;
}

int Gamepads::companyOf(int number) const {
  return number <= static_cast<int>(personCompanies_.size()) ? personCompanies_[number - 1] : 0;
}

void Gamepads::press(const std::vector<Keystroke>& typed, Keyboard* out) {
  if (!out) {
    return;
  }
  for (const Keystroke& k : typed) {
    out->press(k);
  }
}

}  // namespace zf::sdl
