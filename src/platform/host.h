// The Host: the real machine under the modelled PC (time, waits, frames, sound, keys, folders).
// It belongs to the platform layer that it serves; src/host/ holds its implementations.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/keyboard_key.h"

namespace zf {

class Screen;
class Keyboard;

// PIT ticks: the PC's timer runs at 1193182 Hz; a sound unit is 2048 ticks, a clock tick 65536.
using PitTicks = std::uint64_t;
inline constexpr PitTicks kPitHz = 1193182;
inline constexpr PitTicks kSoundUnit = 2048;
inline constexpr PitTicks kClockTick = 65536;

// a x m / d without overflow for the clock rates the hosts use (m and d below 2^32).
inline constexpr std::uint64_t mulDiv(std::uint64_t a, std::uint64_t m, std::uint64_t d) {
  return (a / d) * m + (a % d) * m / d;
}

// One entry of the speaker timeline: a square wave of `frequency` Hz (0 = silence) from
// `start` until `end`, both on the platform clock.
struct ToneSpan {
  PitTicks start = 0;
  PitTicks end = 0;
  int frequency = 0;
};

// Thrown by a host to end the run at once: the window was closed, or a headless run reached
// its --polls or --until mark. The program then ends with status 0.
struct HostEndsRun {};

class Host {
 public:
  virtual ~Host() = default;

  // The modelled PC hands over what the host presents and where it delivers keystrokes.
  virtual void attach(const Screen& screen, Keyboard& keyboard) = 0;

  // The platform clock in PIT ticks. The SDL host reads the monotonic clock; the headless
  // host keeps a virtual clock that only waits move.
  virtual PitTicks now() = 0;

  // Returns once now() >= until; with wakeOnKey it may return earlier, when a keystroke has
  // reached the type-ahead buffer. Meanwhile the host pumps its events (keys reach the
  // buffer) and presents the frame. The only place where the program sleeps.
  virtual void waitUntil(PitTicks until, bool wakeOnKey) = 0;

  // Called right before every pollKey: deliver the keystrokes due now into the buffer.
  virtual void beforePoll() = 0;
  // Called right after every pollKey with what it returned ("" for no key).
  virtual void afterPoll(Key key) = 0;

  // A new entry of the speaker timeline. Entries come in time order and never overlap.
  virtual void playTone(const ToneSpan& tone) = 0;

  // A file the game wrote has been closed: a host that keeps files elsewhere stores it now.
  virtual void fileWritten() {}

  // The folder that holds the game's files ("data", "pics"). Empty when the run has no folder
  // (none could be made or found at start, which the terminal has been told): the game then
  // plays with its built-in pictures and saves nothing.
  virtual std::filesystem::path gameFolder() = 0;
  // A line for the player's terminal beside the PC's own message on the screen: the path
  // and the real reason of a refused save or load. Every host's terminal is stderr.
  virtual void report(const std::string& line) {
    std::fputs(("zimbro: " + line + "\n").c_str(), stderr);
  }
  // The folder of the game's own executable, where its sibling programs stand.
  virtual std::filesystem::path programFolder() = 0;

  // Whether the game now waits in a loop that the players steer (the play field and the
  // price entry, whose countdown they beat): set by the modelled PC before each of its waits.
  // A host's fast-forward holds off meanwhile, since it would hurry the players.
  void setPlayersSteer(bool steer) { playersSteer_ = steer; }
  bool playersSteer() const { return playersSteer_; }

  // now() and waitUntil() as the loops' pace takes them once a pass: in line, with no call,
  // for a host whose clock only its own waits move (the headless host), else the calls.
  PitTicks clockNow() { return instant_ != nullptr ? instant_->now : now(); }
  void waitFor(PitTicks until, bool wakeOnKey) {
    if (instant_ != nullptr) {
      const PitTicks to = std::max(instant_->now, until);
      if (to < instant_->endsAt) {
        ++instant_->waits;
        instant_->now = to;
        return;
      }
    }
    waitUntil(until, wakeOnKey);
  }

 protected:
  // The clock of a host whose time only its waits move: a wait takes it to its end at once
  // (never back) and is counted. A wait that would take it to endsAt or beyond is left to
  // waitUntil, which decides whether the run ends there.
  struct InstantClock {
    PitTicks now = 0;
    PitTicks endsAt = std::numeric_limits<PitTicks>::max();
    std::uint64_t waits = 0;
  };
  // From now on clockNow() and waitFor() keep `clock` themselves; now() and waitUntil() must
  // keep it the same way.
  void keepInLine(InstantClock* clock) { instant_ = clock; }

 private:
  bool playersSteer_ = false;
  InstantClock* instant_ = nullptr;
};

}  // namespace zf
