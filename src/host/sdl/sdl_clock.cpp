// The SDL host's clock: the performance counter since the window opened, paced for the game.
#include "host/sdl/sdl_parts.h"

namespace zf::sdl {

Clock::Clock()
    : counterAtOpen_(SDL_GetPerformanceCounter()), counterHz_(SDL_GetPerformanceFrequency()) {}

// Three seconds after construction the difference is 3 * counterHz_, which scales to 3 * kPitHz.
PitTicks Clock::real() const {
  return mulDiv(SDL_GetPerformanceCounter() - counterAtOpen_, kPitHz, counterHz_);
}

PitTicks Clock::game() const {
  const PitTicks r = real();
  std::lock_guard<std::mutex> lock(mutex_);
  return paced_.at(r);
}

void Clock::setHidden(bool hidden) {
  const PitTicks r = real();
  std::lock_guard<std::mutex> lock(mutex_);
  paced_.setHidden(hidden, r);
}

void Clock::setFast(bool fast) {
  const PitTicks r = real();
  std::lock_guard<std::mutex> lock(mutex_);
  paced_.setFast(fast, r);
}

void Clock::setSteered(bool steered) {
  const PitTicks r = real();
  std::lock_guard<std::mutex> lock(mutex_);
  paced_.setSteered(steered, r);
}

// One lock covers all three values, so the audio thread gets a time, pace and change count that
// belong together; Audio::fill compares the count with its last one to spot a change of pace.
Clock::Reading Clock::read() const {
  const PitTicks r = real();
  std::lock_guard<std::mutex> lock(mutex_);
  return {paced_.at(r), paced_.atRealPace(), paced_.changes()};
}

// Empty while the game's clock stands still, as with the window hidden; waitUntil then gets no
// wake time from it.
std::optional<PitTicks> Clock::realWhen(PitTicks game) const {
  const PitTicks r = real();
  std::lock_guard<std::mutex> lock(mutex_);
  return paced_.realWhen(game, r);
}

}  // namespace zf::sdl
