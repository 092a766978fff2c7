// The computer player's tournament: many headless games in this process, and a table of how
// strong each level plays.
// Usage: zimbro_tournament [GAMES_VS_IDLE] [GAMES_PER_SIDE] [THREADS] [GAME_LEVEL 1..3]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/tournament_games.h"

namespace {

using tournament::GameResult;
using tournament::kWeeksMeasured;
using tournament::playMany;
using tournament::Seat;
using tournament::WeekRecord;
using zf::ComputerLevel;

const char* nameOf(ComputerLevel l) {
  return l == ComputerLevel::kEasy ? "easy" : (l == ComputerLevel::kNormal ? "normal" : "hard");
}

// One company's weeks, averaged over the games that got to each week.
void tablePerWeek(const char* title, const std::vector<GameResult>& results, int co) {
  std::printf("\nPer week, %s, company %d (averages over the games that got there):\n\n", title,
              co);
  std::printf(
      "| week | games | sold | profit | prediction's median miss | paint bought | shield painted "
      "| award won |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (int w = 0; w < kWeeksMeasured; ++w) {
    double sold = 0, profit = 0, paint = 0, painted = 0, awards = 0;
    int n = 0;
    std::vector<int> misses;
    for (const auto& r : results) {
      if (static_cast<int>(r.weeks.size()) > w) {
        const WeekRecord& k = r.weeks[static_cast<std::size_t>(w)];
        misses.push_back(k.error[co]);
        sold += k.units[co];
        profit += k.profit[co];
        paint += k.paintBought[co];
        painted += k.painted[co];
        awards += k.award[co];
        ++n;
      }
    }
    if (n == 0) {
      break;
    }
    std::sort(misses.begin(), misses.end());
    std::printf("| %d | %d | %.1f | %.0f | %d | %.0f | %.0f%% | %.0f%% |\n", w + 1, n, sold / n,
                profit / n, misses[misses.size() / 2], paint / n, 100 * painted / n,
                100 * awards / n);
  }
}

void tableAgainstIdle(int games, int threads) {
  std::printf("\n## Each level as company 2 against an idle company 1, %d games\n\n", games);
  std::printf("| level | wins | median week | worst week | won within 10 weeks |\n");
  std::printf("|---|---|---|---|---|\n");
  for (ComputerLevel l : {ComputerLevel::kEasy, ComputerLevel::kNormal, ComputerLevel::kHard}) {
    const auto results = playMany({true, {}}, {false, l}, games, threads, 0);
    std::vector<int> weeks;
    int within = 0;
    for (const auto& r : results) {
      if (r.winner & 2) {
        weeks.push_back(r.week);
        within += r.week <= kWeeksMeasured ? 1 : 0;
      } else {
        weeks.push_back(999);
      }
      if (!r.failure.empty()) {
        std::printf("  (a game failed: %s)\n", r.failure.c_str());
      }
    }
    std::sort(weeks.begin(), weeks.end());
    const int wins =
        static_cast<int>(std::count_if(weeks.begin(), weeks.end(), [](int w) { return w < 999; }));
    auto show = [](int w) { return w >= 999 ? std::string("none") : std::to_string(w); };
    std::printf("| %s | %d/%d | %s | %s | %d/%d |\n", nameOf(l), wins, games,
                show(weeks[weeks.size() / 2]).c_str(), show(weeks.back()).c_str(), within, games);
    if (l == ComputerLevel::kHard) {
      tablePerWeek("hard (company 2) against the idle company", results, 2);
    }
  }
}

void tableLevelAgainstLevel(int perSide, int threads) {
  std::printf("\n## Level against level, %d games with each on each side\n\n", perSide);
  std::printf(
      "| stronger | weaker | stronger wins | weaker wins | both | none | "
      "cash at week 10 or the win (s / w) | paint then (s / w) | median winning week |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  const std::pair<ComputerLevel, ComputerLevel> pairs[] = {
      {ComputerLevel::kHard, ComputerLevel::kNormal},
      {ComputerLevel::kNormal, ComputerLevel::kEasy},
      {ComputerLevel::kHard, ComputerLevel::kEasy}};
  std::vector<GameResult> perWeek;
  for (const auto& [strong, weak] : pairs) {
    int strongWins = 0, weakWins = 0, both = 0, none = 0, atTen = 0;
    std::vector<int> weeks;
    double cash[2] = {}, paint[2] = {};
    for (int strongSide = 1; strongSide <= 2; ++strongSide) {
      const Seat s{false, strong};
      const Seat w{false, weak};
      const auto results = strongSide == 1 ? playMany(s, w, perSide, threads, 1000)
                                           : playMany(w, s, perSide, threads, 2000);
      if (strongSide == 1 && strong == ComputerLevel::kHard && weak == ComputerLevel::kNormal) {
        perWeek = results;
      }
      const int weakSide = 3 - strongSide;
      for (const auto& r : results) {
        if (r.winner == 3) {
          ++both;
        } else if (r.winner == strongSide) {
          ++strongWins;
        } else if (r.winner == weakSide) {
          ++weakWins;
        } else {
          ++none;
        }
        if (r.winner != 0) {
          weeks.push_back(r.week);
        }
        if (r.reachedTen) {
          ++atTen;
          cash[0] += r.cashAtTen[strongSide];
          cash[1] += r.cashAtTen[weakSide];
          paint[0] += r.paintAtTen[strongSide];
          paint[1] += r.paintAtTen[weakSide];
        }
      }
    }
    const double n = std::max(1, atTen);
    std::sort(weeks.begin(), weeks.end());
    std::printf("| %s | %s | %d | %d | %d | %d | %.0f / %.0f | %.0f / %.0f | %d |\n",
                nameOf(strong), nameOf(weak), strongWins, weakWins, both, none, cash[0] / n,
                cash[1] / n, paint[0] / n, paint[1] / n,
                weeks.empty() ? 0 : weeks[weeks.size() / 2]);
  }
  tablePerWeek("hard as company 1 against normal", perWeek, 1);
  tablePerWeek("normal as company 2 against hard", perWeek, 2);
}

}  // namespace

int main(int argc, char** argv) {
  const int vsIdle = argc > 1 ? std::max(0, std::atoi(argv[1])) : 20;
  const int perSide = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
  const int threads = argc > 3 ? std::max(1, std::atoi(argv[3])) : 6;
  const int gameLevel = argc > 4 ? std::atoi(argv[4]) : 1;
  tournament::setGameLevel(gameLevel);
  std::printf("# The computer player's tournament, at game level %d\n", gameLevel);
  if (vsIdle > 0) {
    tableAgainstIdle(vsIdle, threads);
  }
  tableLevelAgainstLevel(perSide, threads);
  return 0;
}
