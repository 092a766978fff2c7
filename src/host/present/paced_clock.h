// The window's clock for the game: real time, standing still while the game cannot be seen
// (a minimised window, a hidden tab) and four times as fast while fast-forward is held. It
// takes the real time as an argument, so that the host reads the real clock and tests need
// none.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/host.h"

namespace zf {

class PacedClock {
 public:
  static constexpr PitTicks kFastForward = 4;

  // The game's clock at real time `real`.
  PitTicks at(PitTicks real) const;
  // While hidden the clock stands still; shown again it goes on from where it stood.
  void setHidden(bool hidden, PitTicks real);
  // While fast, the clock runs kFastForward times as fast as real time, except while the
  // players steer (the play field, the price entry): fast-forward never hurries them.
  void setFast(bool fast, PitTicks real);
  void setSteered(bool steered, PitTicks real);
  bool hidden() const { return hidden_; }
  bool fast() const { return fast_; }
  // At the real pace: what the speaker plays then is heard as it was written.
  bool atRealPace() const { return !hidden_ && !running(); }
  // The real time at which the clock reaches `game` (at the latest `real` itself), or nothing
  // while it stands still.
  std::optional<PitTicks> realWhen(PitTicks game, PitTicks real) const;
  // Grows at every change of pace.
  std::uint64_t changes() const { return changes_; }

 private:
  bool running() const { return fast_ && !steered_; }
  PitTicks rate() const { return hidden_ ? 0 : running() ? kFastForward : 1; }
  void rebase(PitTicks real);

  PitTicks gameAtBase_ = 0;
  PitTicks realAtBase_ = 0;
  bool hidden_ = false;
  bool fast_ = false;
  bool steered_ = false;
  std::uint64_t changes_ = 0;
};

}  // namespace zf
