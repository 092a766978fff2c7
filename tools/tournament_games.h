// The tournament's games: the computer player, or an idle company that only leaves the WHAT IF
// machine, for each company, played headless in this process, with what the tables need.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "computer/level.h"

namespace tournament {

inline constexpr int kWeeksAtMost = 30;
inline constexpr int kWeeksMeasured = 10;

struct WeekRecord {
  int units[3] = {}, profit[3] = {}, paintBought[3] = {}, award[3] = {}, error[3] = {};
  double painted[3] = {};
};

struct GameResult {
  int winner = 0;  // 1, 2, 3 for both, 0 for none within the weeks
  int week = 0;    // the week whose launch won
  bool reachedTen = false;
  int cashAtTen[3] = {}, paintAtTen[3] = {};  // at week 10, or the last week end before a win
  std::vector<WeekRecord> weeks;
  std::string failure;
};

// Who plays a company: the computer player at a level, an idle company that only leaves the
// WHAT IF machine, or random company keys at a person's rate (one every 150-450 ms).
struct Seat {
  enum class Kind { kComputer, kIdle, kRandom };
  Kind kind = Kind::kComputer;
  zf::ComputerLevel level = zf::ComputerLevel::kNormal;
};

struct Pairing {
  Seat one, two;
  int gameLevel = 1;  // 1 Beginner, 2 Expert, 3 Tycoon: what the menu is answered with
  // Where each game's record goes (a key script the game replays with --keys), named
  // `recordPrefix`-N.keys; none: no records.
  std::optional<std::filesystem::path> recordFolder;
  std::string recordPrefix;
};

// `count` games of one pairing over `threads` threads; game i types its menu keys at its own
// polls (from `firstSeed` on), so that every game starts elsewhere.
std::vector<GameResult> playMany(const Pairing& pairing, int count, int threads, int firstSeed);

}  // namespace tournament
