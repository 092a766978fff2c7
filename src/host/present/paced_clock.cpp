// The paced clock: one straight line of game time against real time since the last change.
#include "host/present/paced_clock.h"

namespace zf {

PitTicks PacedClock::at(PitTicks real) const {
  const PitTicks since = real > realAtBase_ ? real - realAtBase_ : 0;
  return gameAtBase_ + since * rate();
}

void PacedClock::rebase(PitTicks real) {
  gameAtBase_ = at(real);
  realAtBase_ = real > realAtBase_ ? real : realAtBase_;
  ++changes_;
}

void PacedClock::setHidden(bool hidden, PitTicks real) {
  if (hidden != hidden_) {
    rebase(real);
    hidden_ = hidden;
  }
}

void PacedClock::setFast(bool fast, PitTicks real) {
  if (fast != fast_) {
    rebase(real);
    fast_ = fast;
  }
}

void PacedClock::setSteered(bool steered, PitTicks real) {
  if (steered != steered_) {
    // Only a change of the clock's rate starts a new line of it.
    if (fast_) {
      rebase(real);
    }
    steered_ = steered;
  }
}

std::optional<PitTicks> PacedClock::realWhen(PitTicks game, PitTicks real) const {
  const PitTicks now = at(real);
  if (game <= now) {
    return real;
  }
  if (rate() == 0) {
    return std::nullopt;
  }
  const PitTicks from = real > realAtBase_ ? real : realAtBase_;
  return from + (game - now + rate() - 1) / rate();
}

}  // namespace zf
