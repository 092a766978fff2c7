// The computer player's clock, reaction time and highest key rate.
#include "computer/key_rate.h"

#include "platform/pace.h"

namespace zf::computer {

PitTicks pollPeriod(Phase phase) {
  switch (phase) {
    case Phase::kPriceEntry:
      return pacePeriod(Pace::PriceEntry).period;
    case Phase::kLaunchOffer:
      return 3 * kSoundUnit;  // each pass queues a tone of 0.1 clock ticks
    case Phase::kMenu:
    case Phase::kLevelChoice:
      return pacePeriod(Pace::KeyWait).period;
    default:
      return pacePeriod(Pace::TickLoop).period;
  }
}

namespace {

// A well-mixed number from the poll's (splitmix64's finaliser).
std::uint64_t mixed(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

void KeyPace::poll(Phase phase, std::uint64_t situation, const Skill& skill, std::uint64_t poll) {
  now_ += pollPeriod(phase);
  if (situation != situation_) {
    situation_ = situation;
    const PitTicks quarter = skill.reaction / 4;
    readyAt_ = now_ + 3 * quarter + (quarter > 0 ? mixed(poll) % (2 * quarter + 1) : 0);
  }
}

bool KeyPace::mayType(const Skill& skill) const {
  return now_ >= readyAt_ && (!typedAny_ || now_ - lastKey_ >= skill.keyInterval);
}

}  // namespace zf::computer
