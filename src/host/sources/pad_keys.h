// One gamepad as a player's hands on the keyboard: its D-pad, left stick and buttons typed as
// the keys of the company it plays, with the keyboard's repeat for a held direction.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/keyboard.h"

namespace zf {

enum class PadDirection { None, Up, Left, Right, Down };

// The buttons that type something; every other button of a pad types nothing.
enum class PadButton { Up, Left, Right, Down, South, Start, Back };

// The pad's timing, in milliseconds: the PC keyboard's own repeat (half a second, then 10.9
// keys a second), and the hold that keeps a stray tap from ending the week with a save.
inline constexpr std::uint64_t kPadRepeatDelayMs = 500;
inline constexpr std::uint64_t kPadRepeatPeriodMs = 92;
inline constexpr std::uint64_t kPadSaveHoldMs = 1000;

// The stick's reach on each axis (SDL's and the page's full deflection both scale to this).
inline constexpr int kStickFull = 32767;
// A stick starts a direction past half its reach and keeps it until it falls below a third,
// so a resting or wobbling stick types nothing.
inline constexpr int kStickPress = 16384;
inline constexpr int kStickRelease = 10923;

// The left stick read as one of four directions, with a dead zone and hysteresis: the
// direction held keeps its place until its own axis falls back or the other axis clearly
// takes over.
class StickDirection {
 public:
  // x grows to the right, y downwards, each within -kStickFull..kStickFull.
  PadDirection update(int x, int y);
  PadDirection current() const { return current_; }

 private:
  PadDirection current_ = PadDirection::None;
};

class PadKeys {
 public:
  // The company this pad types for: 1 or 2, or 0 for none (the pad then types only the keys
  // that belong to either company, the pause and the save).
  void setCompany(int company) { company_ = company; }
  int company() const { return company_; }

  // A button went down or up at `nowMs`; its keystrokes go to `out`.
  void button(PadButton b, bool down, std::uint64_t nowMs, std::vector<Keystroke>& out);
  // The left stick's position at `nowMs`.
  void stick(int x, int y, std::uint64_t nowMs, std::vector<Keystroke>& out);
  // The held direction's repeats and the held save, due by `nowMs`.
  void tick(std::uint64_t nowMs, std::vector<Keystroke>& out);
  // When tick next has something to type: a held direction's repeat or the save's hold;
  // nothing while no key is held.
  std::optional<std::uint64_t> nextTickMs() const;

 private:
  // Like the keyboard, only the direction pressed last repeats, and only while it is held.
  enum class Repeater { None, DPad, Stick };

  void typeDirection(PadDirection d, std::vector<Keystroke>& out) const;
  void startRepeat(Repeater by, PadDirection d, std::uint64_t nowMs);

  int company_ = 0;
  bool dpad_[4] = {false, false, false, false};
  StickDirection stick_;
  Repeater repeater_ = Repeater::None;
  PadDirection repeating_ = PadDirection::None;
  std::uint64_t nextRepeatMs_ = 0;
  bool southHeld_ = false;
  bool startHeld_ = false;
  std::optional<std::uint64_t> backSinceMs_;
  bool saveTyped_ = false;
};

}  // namespace zf
