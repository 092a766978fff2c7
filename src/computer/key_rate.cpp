// The computer player's clock, reaction time and highest key rate.
#include "computer/key_rate.h"

namespace zf::computer {

namespace {

// A well-mixed number from the poll's (splitmix64's finaliser).
std::uint64_t mixed(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

void KeyPace::newSituation(std::uint64_t situation, const Skill& skill, std::uint64_t poll) {
  situation_ = situation;
  const PitTicks quarter = skill.reaction / 4;
  readyAt_ = now_ + 3 * quarter + (quarter > 0 ? mixed(poll) % (2 * quarter + 1) : 0);
}

bool KeyPace::mayType(const Skill& skill) const {
  return now_ >= readyAt_ && (!typedAny_ || now_ - lastKey_ >= skill.keyInterval);
}

}  // namespace zf::computer
