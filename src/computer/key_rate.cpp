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

void KeyPace::poll(Phase phase, std::uint64_t situation, const Skill& skill) {
  now_ += pollPeriod(phase);
  if (situation != situation_) {
    situation_ = situation;
    readyAt_ = now_ + skill.reaction;
  }
}

bool KeyPace::mayType(const Skill& skill) const {
  return now_ >= readyAt_ && (!typedAny_ || now_ - lastKey_ >= skill.keyInterval);
}

}  // namespace zf::computer
