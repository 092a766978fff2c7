// The computer player's pace: its own clock of the game's time, counted by the polls of
// each screen at that screen's pace, so that the same game gives the same keys.
#pragma once

#include "computer/skill.h"
#include "computer/view.h"
#include "platform/pace.h"

namespace zf::computer {

// The game's time one poll of a screen stands for.
constexpr PitTicks pollPeriod(Phase phase) {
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

class KeyPace {
 public:
  // Poll `poll` gone by on `phase`; `situation` tells what is new on the screen. A person's
  // reaction time varies from one moment to the next: here by three quarters to five
  // quarters of the level's, drawn from the poll's number, so the same game gives the same keys.
  void poll(Phase phase, std::uint64_t situation, const Skill& skill, std::uint64_t poll = 0) {
    now_ += pollPeriod(phase);
    if (situation != situation_) {
      newSituation(situation, skill, poll);
    }
  }
  // Whether a key may go in now: the reaction time after anything new has gone by, and the
  // shortest time between keys since the last key.
  bool mayType(const Skill& skill) const;
  void typed() {
    lastKey_ = now_;
    typedAny_ = true;
  }
  PitTicks now() const { return now_; }

 private:
  // Something new on the screen: the reaction time runs from now.
  void newSituation(std::uint64_t situation, const Skill& skill, std::uint64_t poll);

  PitTicks now_ = 0;
  PitTicks lastKey_ = 0;
  PitTicks readyAt_ = 0;
  bool typedAny_ = false;
  std::uint64_t situation_ = ~0ull;
};

}  // namespace zf::computer
