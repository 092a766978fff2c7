// Mapping SDL's keyboard events to the keystrokes of the modelled PC's keyboard, after the
// shared table of the characters the game reads (host/sources/typed_keys.h).
#include "host/sdl/sdl_parts.h"
#include "host/sources/typed_keys.h"

namespace zf::sdl {
namespace {

std::optional<char> keypadDigit(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_KP_0:
      return '0';
    case SDL_SCANCODE_KP_1:
      return '1';
    case SDL_SCANCODE_KP_2:
      return '2';
    case SDL_SCANCODE_KP_3:
      return '3';
    case SDL_SCANCODE_KP_4:
      return '4';
    case SDL_SCANCODE_KP_5:
      return '5';
    case SDL_SCANCODE_KP_6:
      return '6';
    case SDL_SCANCODE_KP_7:
      return '7';
    case SDL_SCANCODE_KP_8:
      return '8';
    case SDL_SCANCODE_KP_9:
      return '9';
    default:
      return std::nullopt;
  }
}

std::optional<char> digitRow(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {
    return static_cast<char>('1' + (sc - SDL_SCANCODE_1));
  }
  if (sc == SDL_SCANCODE_0) {
    return '0';
  }
  return std::nullopt;
}

}  // namespace

void KeyMapper::event(const SDL_Event& e, const KeyOut& out) {
  if (e.type == SDL_TEXTINPUT) {
    if (textTyped_) {
      textTyped_ = false;  // the text of a key that already typed its digit
      return;
    }
    const char c = e.text.text[0];
    if (typedByCharacter(c) && e.text.text[1] == '\0') {
      // The character wins over the place of a shifted key ("(" on a US 9, "?" on a
      // French comma key, which stands where a US layout has its m).
      pending_.reset();
      press(out, Keystroke::character(c));
    }
    return;
  }
  if (e.type != SDL_KEYDOWN) {
    return;
  }
  textTyped_ = false;
  const SDL_Keysym& k = e.key.keysym;
  if (k.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) {
    return;  // the window's own shortcuts, none of the game's keys
  }
  endOfBatch(out);
  const SDL_Scancode sc = k.scancode;
  const bool shift = (k.mod & KMOD_SHIFT) != 0;
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    if (shift) {
      pending_ = static_cast<char>('A' + (sc - SDL_SCANCODE_A));  // unless it types "?"
    } else {
      press(out, Keystroke::character(static_cast<char>('a' + (sc - SDL_SCANCODE_A))));
      textTyped_ = true;
    }
  } else if (auto d = keypadDigit(sc)) {
    press(out, Keystroke::character(*d));
  } else if (auto r = digitRow(sc)) {
    if (shift) {
      pending_ = *r;  // unless its text turns out to be "(" or "_", as on a US layout
    } else {
      // Unshifted, the digit row types its digits on every layout, as the keypad does.
      press(out, Keystroke::character(*r));
      textTyped_ = true;
    }
  } else if (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) {
    press(out, Keystroke::character('\r'));
  } else if (sc == SDL_SCANCODE_F1) {
    press(out, Keystroke::functionKey(1));
  } else if (sc == SDL_SCANCODE_SPACE) {
    press(out, Keystroke::character(' '));
  }
}

void KeyMapper::endOfBatch(const KeyOut& out) {
  if (pending_) {
    press(out, Keystroke::character(*pending_));
    pending_.reset();
  }
}

}  // namespace zf::sdl
