// A keystroke source: whatever plays the game (a key script, the computer player, a gamepad,
// a peer over the network) types into the one type-ahead buffer, and only just before a poll.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/host.h"
#include "platform/keyboard.h"

namespace zf {

// The time as a source may know it: the platform clock in PIT ticks, the clock every wait
// and every tone of the game goes by (a headless run's virtual clock, which only the game's
// waits move, so the same script reads the same times; a window's real clock).
class SourceClock {
 public:
  virtual ~SourceClock() = default;
  virtual PitTicks now() const = 0;
};

// How the sources of a run type, before every poll:
// 1. the person's keys, from the window's or the page's events (the keyboard, and the
//    window's pads), are in the buffer already, pressed as the host pumped them while the
//    game waited;
// 2. then the host asks its sources in the order they were added, each once: the key script
//    of --keys first, then the run's sources in the order wireSources gives them
//    (src/host/run_sources.h: the computer seats, company 1's first, the tutorial's
//    demonstrator, the network peer, then those of RunSources::add), and last any source
//    added during the run.
// A key typed by an earlier source reaches the buffer first, so it is the earlier one
// polled; a source that types behind another moves its key a poll later when the buffer
// holds one already.
class KeySource {
 public:
  virtual ~KeySource() = default;

  // Called once, before the first poll the source is asked about, with the run's clock: the
  // one way a source learns the time. A source that goes by the time keeps `clock` and reads
  // it in keysBefore (it stays valid for the run); the game gives no way to the host. The
  // computer player needs none: it counts the game's time by the polls of each screen, so
  // a window and a headless run give it the same keys.
  virtual void start(const SourceClock& clock) { (void)clock; }

  // Appends, in the order they are typed, the keystrokes that reach the buffer just before
  // poll `poll` (polls counted from 1 over the whole run of the program, across restarts).
  // Asked exactly once for every poll, in order, from the first poll after start(), but for
  // the polls before quietBefore().
  virtual void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) = 0;

  // The first poll the source may type at: it types nothing before it and is not asked
  // about those polls (a key script between its lines). A plain number, not a call, so that
  // a poll nobody types at costs one compare a source. 0, asked about every poll, unless
  // the source says otherwise; it may move it at any time, and the next poll goes by it.
  std::uint64_t quietBefore() const { return quietBefore_; }
  // A quietBefore() past every poll: asked no more until the source moves it back.
  static constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

  // Whether it types nothing at the polls to come until the person or the game sets it going
  // (a computer seat the person plays, the tutorial's demonstration between its shows). A
  // window waiting for the person's key then sleeps until one comes, instead of waking for
  // polls nobody types at; the source is still asked about every poll that runs.
  virtual bool idle() const { return false; }

 protected:
  void setQuietBefore(std::uint64_t poll) { quietBefore_ = poll; }

 private:
  std::uint64_t quietBefore_ = 0;
};

}  // namespace zf
