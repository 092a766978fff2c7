// The computer player's tournament: many headless games in this process, and tables of how
// strong each level plays at each game level.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/tournament_games.h"
#include "tools/tournament_stats.h"

namespace {

using tournament::GameResult;
using tournament::kWeeksMeasured;
using tournament::Pairing;
using tournament::playMany;
using tournament::Seat;
using tournament::WeekRecord;
using zf::ComputerLevel;

const char* nameOf(ComputerLevel l) {
  return l == ComputerLevel::kEasy ? "easy" : (l == ComputerLevel::kNormal ? "normal" : "hard");
}

// The level must be 0 to 3, as nothing checks it before the array is read; slot 0 lets the levels
// 1 to 3 index their names directly.
const char* gameLevelName(int level) {
  static const char* kNames[4] = {"", "beginner", "expert", "tycoon"};
  return kNames[level];
}

constexpr ComputerLevel kLevels[] = {ComputerLevel::kEasy, ComputerLevel::kNormal,
                                     ComputerLevel::kHard};

struct Settings {
  int vsIdle = 20, vsRandom = 20, perSide = 20, threads = 6;
  std::vector<int> gameLevels;
  // Without a value here, playGame keeps no record.
  std::optional<std::filesystem::path> records;
};

// A pairing of this tournament at one game level, its records named after it.
Pairing pairingOf(const Settings& set, int gameLevel, Seat one, Seat two, const std::string& name) {
  // The prefix keeps the record files of different pairings apart in one folder: game level 2 and
  // the name idle-hard give expert-idle-hard, to which playGame adds the game's index.
  Pairing p{one, two, gameLevel, set.records, std::string(gameLevelName(gameLevel)) + "-" + name};
  return p;
}

// Every game that failed is told; a failed record fails the whole run.
bool reportFailures(const std::vector<GameResult>& results) {
  bool ok = true;
  for (const auto& r : results) {
    if (!r.failure.empty()) {
      std::fprintf(stderr, "zimbro_tournament: a game failed: %s\n", r.failure.c_str());
      ok = false;
    }
  }
  return ok;
}

// The weeks of the games a company won, a game it did not win counting as never.
std::vector<double> winningWeeks(const std::vector<GameResult>& results, int co) {
  // One entry for each game. The company number doubles as its bit in winner, so a game won by
  // both (3) counts for either company. If company 2 won two of four games, in weeks 6 and 8, the
  // list holds 6, 8 and twice kNever, and quantiles over it speak of all four games.
  std::vector<double> weeks;
  for (const auto& r : results) {
    weeks.push_back((r.winner & co) != 0 ? r.week : tournament::kNever);
  }
  return weeks;
}

// Predictions of a company over all weeks played: the share that missed by less than 100
// dollars, and the share of weeks whose award it won.
struct Predictions {
  double close = 0, awards = 0;
};
Predictions predictionsOf(const std::vector<GameResult>& results, int co) {
  int weeks = 0, close = 0, awards = 0;
  for (const auto& r : results) {
    for (const WeekRecord& w : r.weeks) {
      ++weeks;
      close += w.error[co] < 100 ? 1 : 0;
      awards += w.award[co];
    }
  }
  // At least 1, so that results without a single recorded week give shares of 0 instead of a
  // division by zero. 3 close predictions in 12 weeks give 0.25.
  const double n = std::max(1, weeks);
  return {close / n, awards / n};
}

// Plays one batch of games for each computer level and prints its row. Returns false if a game in
// one of the batches failed; the row is printed all the same.
bool tableAgainst(const Settings& set, int gameLevel, Seat::Kind kind, int games) {
  const bool idle = kind == Seat::Kind::kIdle;
  std::printf("\n## Each level as company 2 against %s company 1, %d games, at %s\n\n",
              idle ? "an idle" : "random keys for", games, gameLevelName(gameLevel));
  std::printf(
      "| level | wins | losses | quartile 1 week | median week | quartile 3 week | worst week | "
      "won within 10 weeks | within 12 weeks |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|\n");
  bool ok = true;
  for (ComputerLevel l : kLevels) {
    // The first seed is the same for the three levels, so game i of each batch has the same menu
    // timing and, against random keys, the same key seed. The levels thus meet equal conditions.
    const auto results =
        playMany(pairingOf(set, gameLevel, {kind, {}}, {Seat::Kind::kComputer, l},
                           std::string(idle ? "idle" : "random") + "-" + nameOf(l)),
                 games, set.threads, idle ? 0 : 500);
    // reportFailures stands left of && so that it still runs, and prints, after an earlier batch
    // has failed.
    ok = reportFailures(results) && ok;
    const std::vector<double> weeks = winningWeeks(results, 2);
    const auto wins =
        std::count_if(weeks.begin(), weeks.end(), [](double w) { return w < tournament::kNever; });
    // A game that both companies won counts as a win and as a loss, and a game without a winner as
    // neither, so the two columns need not add up to the number of games.
    const auto losses = std::count_if(results.begin(), results.end(),
                                      [](const GameResult& r) { return (r.winner & 1) != 0; });
    const auto within = [&](int most) {
      return std::count_if(weeks.begin(), weeks.end(), [&](double w) { return w <= most; });
    };
    std::printf("| %s | %ld/%d | %ld | %s | %s | %s | %s | %ld/%d | %ld/%d |\n", nameOf(l),
                static_cast<long>(wins), games, static_cast<long>(losses),
                tournament::weekText(tournament::quantile(weeks, 0.25)).c_str(),
                tournament::weekText(tournament::quantile(weeks, 0.5)).c_str(),
                tournament::weekText(tournament::quantile(weeks, 0.75)).c_str(),
                tournament::weekText(tournament::quantile(weeks, 1.0)).c_str(),
                static_cast<long>(within(10)), games, static_cast<long>(within(12)), games);
  }
  return ok;
}

bool tableLevelAgainstLevel(const Settings& set, int gameLevel) {
  std::printf("\n## Level against level, %d games with each on each side, at %s\n\n", set.perSide,
              gameLevelName(gameLevel));
  std::printf(
      "| stronger | weaker | stronger wins | weaker wins | both | none | median winning week | "
      "prediction within $100 (s / w) | prediction award won (s / w) |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|\n");
  const std::pair<ComputerLevel, ComputerLevel> pairs[] = {
      {ComputerLevel::kHard, ComputerLevel::kNormal},
      {ComputerLevel::kNormal, ComputerLevel::kEasy},
      {ComputerLevel::kHard, ComputerLevel::kEasy}};
  bool ok = true;
  for (const auto& [strong, weak] : pairs) {
    int strongWins = 0, weakWins = 0, both = 0, none = 0;
    std::vector<double> weeks;
    Predictions sp, wp;
    // Each pair plays a second batch with the seats swapped, so that an advantage of one side of
    // the game helps both levels equally.
    for (int strongSide = 1; strongSide <= 2; ++strongSide) {
      const Seat s{Seat::Kind::kComputer, strong};
      const Seat w{Seat::Kind::kComputer, weak};
      const std::string name =
          std::string(nameOf(strong)) + "-" + nameOf(weak) + "-side" + std::to_string(strongSide);
      // pairingOf takes company 1 first, so the seats trade places with strongSide. First seeds
      // 1000 and 2000 give the two batches different starts for up to 1000 games a side.
      const auto results =
          strongSide == 1
              ? playMany(pairingOf(set, gameLevel, s, w, name), set.perSide, set.threads, 1000)
              : playMany(pairingOf(set, gameLevel, w, s, name), set.perSide, set.threads, 2000);
      ok = reportFailures(results) && ok;
      const int weakSide = 3 - strongSide;
      for (const auto& r : results) {
        // Each game falls into exactly one of the four counts, so they add up to twice perSide.
        if (r.winner == 3) {
          ++both;
        } else if (r.winner == strongSide) {
          ++strongWins;
        } else if (r.winner == weakSide) {
          ++weakWins;
        } else {
          ++none;
        }
        // Only games with a winner enter here, whichever level won, so this median leaves out the
        // undecided games that winningWeeks would keep as kNever.
        if (r.winner != 0) {
          weeks.push_back(r.week);
        }
      }
      const Predictions s1 = predictionsOf(results, strongSide);
      const Predictions w1 = predictionsOf(results, weakSide);
      // Each side gives half of the mean, however many weeks its games lasted: shares of 0.6 and
      // 0.4 make 0.5.
      sp = {sp.close + s1.close / 2, sp.awards + s1.awards / 2};
      wp = {wp.close + w1.close / 2, wp.awards + w1.awards / 2};
    }
    std::printf("| %s | %s | %d | %d | %d | %d | %s | %.0f%% / %.0f%% | %.0f%% / %.0f%% |\n",
                nameOf(strong), nameOf(weak), strongWins, weakWins, both, none,
                tournament::weekText(tournament::quantile(weeks, 0.5)).c_str(), 100 * sp.close,
                100 * wp.close, 100 * sp.awards, 100 * wp.awards);
  }
  return ok;
}

}  // namespace

// Exit status 0 means that no game failed, 1 that at least one did, and 2 that the options or the
// record folder could not be used.
int main(int argc, char** argv) {
  Settings set;
  std::string level = "beginner";
  std::string records;
  CLI::App app{"The computer player's tournament: many headless games, tables of its levels.",
               "zimbro_tournament"};
  app.add_option("--games-vs-idle", set.vsIdle,
                 "Games of each level against an idle company (0: none)")
      ->check(CLI::Range(0, 100000));
  app.add_option("--games-vs-random", set.vsRandom,
                 "Games of each level against random company keys (0: none)")
      ->check(CLI::Range(0, 100000));
  app.add_option("--games-per-side", set.perSide,
                 "Games of each pair of levels with each level on each side (0: none)")
      ->check(CLI::Range(0, 100000));
  app.add_option("--threads", set.threads, "Games played at once")->check(CLI::Range(1, 256));
  app.add_option("--game-level", level, "The game level: beginner, expert, tycoon or all")
      ->check(CLI::IsMember({"beginner", "expert", "tycoon", "all"}));
  app.add_option("--records", records,
                 "Keep every game's record in DIR (a key script the game replays with --keys)");
  // CallForHelp derives from ParseError, so its handler has to come first; otherwise a request for
  // help would end as a usage error.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "zimbro_tournament: " << e.what()
              << "\n(zimbro_tournament --help lists the options)\n";
    return 2;
  }
  if (!records.empty()) {
    std::error_code error;
    std::filesystem::create_directories(records, error);
    if (error || !std::filesystem::is_directory(records)) {
      std::cerr << "zimbro_tournament: cannot make the folder " << records << "\n";
      return 2;
    }
    set.records = records;
  }
  // The IsMember check admits just the three names and "all", so at least one game level is chosen
  // here.
  for (int l = 1; l <= 3; ++l) {
    if (level == "all" || level == gameLevelName(l)) {
      set.gameLevels.push_back(l);
    }
  }
  bool ok = true;
  for (int gameLevel : set.gameLevels) {
    std::printf("# The computer player's tournament, at %s\n", gameLevelName(gameLevel));
    if (set.vsIdle > 0) {
      ok = tableAgainst(set, gameLevel, Seat::Kind::kIdle, set.vsIdle) && ok;
    }
    if (set.vsRandom > 0) {
      ok = tableAgainst(set, gameLevel, Seat::Kind::kRandom, set.vsRandom) && ok;
    }
    if (set.perSide > 0) {
      ok = tableLevelAgainstLevel(set, gameLevel) && ok;
    }
    std::printf("\n");
    // Output to a file or pipe is buffered; the flush shows the tables of a finished game level
    // while the next one is played.
    std::fflush(stdout);
  }
  return ok ? 0 : 1;
}
