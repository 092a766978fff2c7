// A keystroke source: whatever plays the game (a key script, the computer player, a gamepad,
// a peer over the network) types into the one type-ahead buffer, and only just before a poll.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/keyboard.h"

namespace zf {

class KeySource {
 public:
  virtual ~KeySource() = default;

  // Appends, in the order they are typed, the keystrokes that reach the buffer just before
  // poll `poll` (polls counted from 1 over the whole run of the program, across restarts).
  // Asked exactly once for every poll, in order.
  virtual void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) = 0;
};

}  // namespace zf
