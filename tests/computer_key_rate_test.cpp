// The computer player's pace: each level's highest key rate and reaction time, on the game's
// own clock of polls.
#include <gtest/gtest.h>

#include <set>

#include "computer/key_rate.h"

namespace zf::computer {
namespace {

// Keys a player that always wants one types over `polls` polls of `phase`.
int keysOver(ComputerLevel level, Phase phase, int polls, bool slow = false) {
  const Skill skill = skillOf(level, slow);
  KeyPace pace;
  int keys = 0;
  for (int i = 0; i < polls; ++i) {
    pace.poll(phase, 1, skill);
    if (pace.mayType(skill)) {
      pace.typed();
      ++keys;
    }
  }
  return keys;
}

TEST(ComputerKeyRate, EachLevelKeepsToItsHighestKeyRateOnEveryScreen) {
  struct Case {
    ComputerLevel level;
    int perTenSeconds;
  };
  // Ten seconds: 2000 passes of play at 5 ms, 500 of the price entry at 20 ms.
  for (const Case& c : {Case{ComputerLevel::kEasy, 30}, Case{ComputerLevel::kNormal, 50},
                        Case{ComputerLevel::kHard, 80}}) {
    for (const auto& [phase, polls] :
         {std::pair{Phase::kField, 2000}, std::pair{Phase::kPriceEntry, 500}}) {
      const int keys = keysOver(c.level, phase, polls);
      EXPECT_LE(keys, c.perTenSeconds) << static_cast<int>(c.level);
      // The limit and nothing slower, but for the polls' grain (hard: a key every 7th poll of
      // 20 ms, 140 ms).
      EXPECT_GE(keys, c.perTenSeconds * 85 / 100) << "the rate is the limit, nothing slower";
    }
  }
  // The demonstration pace: two keys a second whatever the level.
  EXPECT_LE(keysOver(ComputerLevel::kHard, Phase::kField, 2000, true), 20);
  EXPECT_GE(keysOver(ComputerLevel::kHard, Phase::kField, 2000, true), 18);
}

TEST(ComputerKeyRate, SomethingNewWaitsForTheReactionTime) {
  for (ComputerLevel level : {ComputerLevel::kEasy, ComputerLevel::kNormal, ComputerLevel::kHard}) {
    const Skill skill = skillOf(level);
    KeyPace pace;
    // Long enough on one screen that the key rate allows a key at once.
    for (int i = 0; i < 400; ++i) {
      pace.poll(Phase::kField, 7, skill);
    }
    ASSERT_TRUE(pace.mayType(skill));
    // Something new, seen at different polls: each time a reaction of 3/4 to 5/4 of the
    // level's, and not always the same.
    std::set<PitTicks> reactions;
    for (std::uint64_t at = 1000; at < 1010; ++at) {
      pace.poll(Phase::kField, at, skill, at);
      const PitTicks seen = pace.now();
      int waited = 0;
      while (!pace.mayType(skill)) {
        pace.poll(Phase::kField, at, skill, at);
        ++waited;
      }
      EXPECT_GE(pace.now() - seen, skill.reaction * 3 / 4 - pollPeriod(Phase::kField));
      EXPECT_LE(pace.now() - seen, skill.reaction * 5 / 4 + pollPeriod(Phase::kField));
      EXPECT_GT(waited, 10);
      reactions.insert(pace.now() - seen);
    }
    EXPECT_GT(reactions.size(), 3u);
  }
  EXPECT_LT(skillOf(ComputerLevel::kHard).reaction, skillOf(ComputerLevel::kNormal).reaction);
  EXPECT_LT(skillOf(ComputerLevel::kNormal).reaction, skillOf(ComputerLevel::kEasy).reaction);
}

}  // namespace
}  // namespace zf::computer
