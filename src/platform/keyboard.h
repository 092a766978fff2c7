// The keyboard of the modelled PC: the 15-keystroke type-ahead buffer, the function-key
// definitions and the lock states.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/keyboard_key.h"

namespace zf {

inline constexpr int kTypeAheadLimit = 15;

// One keystroke as the PC's keyboard buffer holds it: a character code, or code 0 with the
// scan code of a key that has no character (F1 is scan code 59).
struct Keystroke {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  static Keystroke character(char c) { return {static_cast<std::uint8_t>(c), 0}; }
  static Keystroke functionKey(int n) { return {0, static_cast<std::uint8_t>(58 + n)}; }
};

class Keyboard {
 public:
  explicit Keyboard(Host& host) : host_(host) {}

  // Never waits: "" when nothing is waiting; otherwise one keystroke as one character, or
  // code 0 plus the scan code. A defined function key yields its text one character per poll.
  Key pollKey();
  // Function key n (1..10) types `text` (its first 15 characters).
  void defineFunctionKey(int n, std::string_view text);
  void hideKeyLabels() {}
  void flushKeyboard();
  // Caps Lock off, Num Lock on: modelled, the host delivers the game's keys that way.
  void setKeyboardLocks() {}
  // One display only: nothing to choose.
  void selectColourDisplay() {}

  // The host: a keystroke into the type-ahead buffer; dropped when the buffer is full.
  void press(Keystroke key);
  bool hasWaiting() const;

 private:
  // The next key of the function key's text or the buffer ("" if neither has one).
  [[gnu::noinline]] Key takeKey();

  Host& host_;
  std::deque<Keystroke> buffer_;
  std::string functionText_[11];
  std::string expanding_;  // the rest of a function key's text still to be polled
};

}  // namespace zf
