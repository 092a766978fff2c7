// The modelled PC as one record: display, speaker, keyboard, file channel, random generator,
// the pace of the game's loops and the ending of the program. The game's only way out.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/numbers.h"
#include "platform/pace.h"
#include "platform/screen.h"
#include "platform/sound.h"

namespace zf {

class Machine {
  // The real machine under this PC stays the platform's own: the game reaches it only through
  // the parts and functions below, so that everything it does follows from the keys and the
  // times those report (a game file that calls the host does not compile).
  Host& host;

 public:
  explicit Machine(Host& host);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Screen screen;
  Speaker speaker;
  Keyboard keyboard;
  FileChannel file;
  Random rng;

  // One pass of a paced loop: waits until the pass's period has gone by since the last one.
  // In line: the tick loop paces every pass.
  void pace(Pace kind) {
    const PacePeriod p = pacePeriod(kind);
    const PitTicks now = host.clockNow();
    PitTicks due = lastPace_ + p.period;
    // After a long stall (a sound wait, a slow frame) the loop takes up its pace from now
    // rather than racing to catch up the lost passes.
    if (due + 4 * p.period < now) {
      due = now;
    }
    host.setPlayersSteer(kind == Pace::TickLoop || kind == Pace::PriceEntry);
    host.waitFor(due, p.wakeOnKey);
    lastPace_ = p.wakeOnKey ? host.clockNow() : due;
  }
  // Ends this program and starts the named one on the same PC ("main": the game afresh;
  // "cdemo": the tutorial). "File not found" for any other name.
  [[noreturn]] void runProgram(std::string_view name);
  // Prints "STOP" on a new line and ends the program with status 0.
  [[noreturn]] void stopProgram();
  // A line for the player's terminal (the path and the real reason of a refused save or
  // load); the screen keeps the PC's own message.
  void tell(const std::string& line) { host.report(line); }
  // A plausible figure of free string space, in bytes.
  float freeSpace() const;

 private:
  PitTicks lastPace_ = 0;
};

}  // namespace zf
