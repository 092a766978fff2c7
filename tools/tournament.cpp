// The computer player's tournament: many headless games in this process, and a table of how
// strong each level plays. Usage: zimbro_tournament [GAMES_VS_IDLE] [GAMES_PER_SIDE] [THREADS]
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "computer/computer_player.h"
#include "computer/shield_view.h"
#include "computer/view.h"
#include "frame/startup.h"
#include "host/headless/headless_host.h"
#include "platform/failure.h"

namespace {

using zf::ComputerLevel;
using zf::Game;
using zf::Keystroke;

constexpr int kWeeksAtMost = 30;
constexpr int kWeeksMeasured = 10;

// The menu keys of one game, typed at its own polls, so that every game starts elsewhere.
class MenuKeys : public zf::KeySource {
 public:
  explicit MenuKeys(std::uint64_t first) : first_(first) {}
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override {
    if (poll == first_) {
      out.push_back(Keystroke::character('p'));
    } else if (poll == first_ + 3 + first_ % 5) {
      out.push_back(Keystroke::character('1'));
    }
  }

 private:
  std::uint64_t first_;
};

// The idle company: it only leaves the WHAT IF machine, a moment after it opens.
class IdleCompany : public zf::KeySource {
 public:
  explicit IdleCompany(int company) : company_(company) {}
  void watch(const Game& g) { game_ = &g; }
  void keysBefore(std::uint64_t, std::vector<Keystroke>& out) override {
    if (game_ == nullptr) {
      return;
    }
    const zf::State& s = game_->s;
    if (s.whatIfMode == 1 && s.whatIfLeft[company_] == 0 && ++waited_ % 40 == 0) {
      out.push_back(Keystroke::character(company_ == 1 ? 's' : '5'));
    }
  }

 private:
  int company_;
  const Game* game_ = nullptr;
  int waited_ = 0;
};

struct WeekRecord {
  int units[3] = {}, profit[3] = {}, paintBought[3] = {}, award[3] = {};
  double painted[3] = {};
};

struct GameResult {
  int winner = 0;  // 1, 2, 3 for both, 0 for none within the weeks
  int week = 0;    // the week whose launch won
  bool reachedTen = false;
  int cashAtTen[3] = {}, paintAtTen[3] = {};
  std::vector<WeekRecord> weeks;
  std::string failure;
};

// Looks at the game before every poll, for the table only (it types nothing).
class Monitor : public zf::KeySource {
 public:
  explicit Monitor(GameResult& r) : r_(r) {}
  void watch(const Game& g) { game_ = &g; }
  void keysBefore(std::uint64_t, std::vector<Keystroke>&) override {
    const zf::State& s = game_->s;
    for (int co = 1; co <= 2; ++co) {
      if (s.paint(co) > lastPaint_[co] + 100) {
        current_.paintBought[co] += s.paint(co) - lastPaint_[co];
      }
      lastPaint_[co] = s.paint(co);
    }
    if (s.whatIfMode == 0 && s.weekTicks > 0 && s.tick == s.weekTicks - 1) {
      for (int co = 1; co <= 2; ++co) {
        const zf::computer::ShieldView sh = zf::computer::readShield(*game_, co, true);
        current_.painted[co] = 1.0 - double(sh.barePixels) / sh.pixels;
      }
    }
    if (s.whatIfMode == 1 && !inMachine_) {
      inMachine_ = true;
      for (int co = 1; co <= 2; ++co) {
        current_.units[co] = s.unitsSold(co);
        current_.profit[co] = s.realProfit(co);
      }
      // The award as the week end judged it.
      const int closer = s.predictionError[2] < s.predictionError[1] ? 2 : 1;
      if (s.predictionError[closer] <= 100 && s.realProfit(closer) >= 25) {
        current_.award[closer] = 1;
      }
      r_.weeks.push_back(current_);
      current_ = {};
      if (s.weekNumber <= kWeeksMeasured) {
        // At week 10, or at the last week end before a launch won earlier.
        r_.reachedTen = true;
        for (int co = 1; co <= 2; ++co) {
          r_.cashAtTen[co] = s.cash(co);
          r_.paintAtTen[co] = s.paint(co);
        }
      }
    }
    if (s.whatIfMode == 0) {
      inMachine_ = false;
    }
  }

 private:
  GameResult& r_;
  const Game* game_ = nullptr;
  WeekRecord current_;
  int lastPaint_[3] = {0, 50, 50};
  bool inMachine_ = false;
};

struct Seat {
  bool idle = false;
  ComputerLevel level = ComputerLevel::kNormal;
};

GameResult playGame(Seat one, Seat two, std::uint64_t menuPoll) {
  static std::atomic<int> counter{0};
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("zimbro-tournament-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(folder);
  GameResult result;
  zf::HeadlessOptions o;
  o.gameFolder = folder;
  o.programFolder = folder;
  o.polls = 40000ull * kWeeksAtMost;
  auto monitor = std::make_shared<Monitor>(result);
  std::shared_ptr<zf::ComputerPlayer> computers[3];
  std::shared_ptr<IdleCompany> idles[3];
  o.sources.push_back(std::make_shared<MenuKeys>(menuPoll));
  const Seat seats[3] = {{}, one, two};
  for (int co = 1; co <= 2; ++co) {
    if (seats[co].idle) {
      idles[co] = std::make_shared<IdleCompany>(co);
      o.sources.push_back(idles[co]);
    } else {
      computers[co] = std::make_shared<zf::ComputerPlayer>(co, seats[co].level);
      o.sources.push_back(computers[co]);
    }
  }
  o.sources.push_back(monitor);
  zf::HeadlessHost host(std::move(o));
  zf::Machine machine(host);
  Game game(machine);
  for (int co = 1; co <= 2; ++co) {
    if (computers[co]) {
      computers[co]->watch(game);
    }
    if (idles[co]) {
      idles[co]->watch(game);
    }
  }
  monitor->watch(game);
  try {
    zf::startUp(game);
  } catch (const zf::ProgramRun& run) {
    if (run.name == "main") {
      const bool won1 = game.s.pieceY[1] == 1;
      const bool won2 = game.s.pieceY[2] == 1;
      result.winner = (won1 ? 1 : 0) + (won2 ? 2 : 0);
      result.week = game.s.weekNumber;
    } else {
      result.failure = "ran " + run.name;
    }
  } catch (const zf::HostEndsRun&) {
    // no winner within the weeks
  } catch (const std::exception& e) {
    result.failure = e.what();
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return result;
}

// Runs `count` games of one pairing over `threads` threads, game i starting at its own poll.
std::vector<GameResult> playMany(Seat one, Seat two, int count, int threads, int firstSeed) {
  std::vector<GameResult> results(static_cast<std::size_t>(count));
  std::atomic<int> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&]() {
      for (int i = next++; i < count; i = next++) {
        results[static_cast<std::size_t>(i)] =
            playGame(one, two, static_cast<std::uint64_t>(3 + 11 * (firstSeed + i)));
      }
    });
  }
  for (auto& t : pool) {
    t.join();
  }
  return results;
}

const char* nameOf(ComputerLevel l) {
  return l == ComputerLevel::kEasy ? "easy" : (l == ComputerLevel::kNormal ? "normal" : "hard");
}

void tableAgainstIdle(int games, int threads) {
  std::printf("\n## Each level as company 2 against an idle company 1 (Beginner), %d games\n\n",
              games);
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
    const int wins = static_cast<int>(std::count_if(weeks.begin(), weeks.end(),
                                                    [](int w) { return w < 999; }));
    auto show = [](int w) { return w >= 999 ? std::string("none") : std::to_string(w); };
    std::printf("| %s | %d/%d | %s | %s | %d/%d |\n", nameOf(l), wins, games,
                show(weeks[weeks.size() / 2]).c_str(), show(weeks.back()).c_str(), within, games);
    if (l == ComputerLevel::kHard) {
      std::printf("\nPer week, hard against the idle company (averages over the games that got there):\n\n");
      std::printf("| week | games | sold | profit | paint bought | shield painted | awards |\n");
      std::printf("|---|---|---|---|---|---|---|\n");
      for (int w = 0; w < kWeeksMeasured; ++w) {
        double sold = 0, profit = 0, paint = 0, painted = 0, awards = 0;
        int n = 0;
        for (const auto& r : results) {
          if (static_cast<int>(r.weeks.size()) > w) {
            const WeekRecord& k = r.weeks[static_cast<std::size_t>(w)];
            sold += k.units[2];
            profit += k.profit[2];
            paint += k.paintBought[2];
            painted += k.painted[2];
            awards += k.award[2];
            ++n;
          }
        }
        if (n == 0) {
          break;
        }
        std::printf("| %d | %d | %.1f | %.0f | %.0f | %.0f%% | %.0f%% |\n", w + 1, n, sold / n,
                    profit / n, paint / n, 100 * painted / n, 100 * awards / n);
      }
    }
  }
}

void tableLevelAgainstLevel(int perSide, int threads) {
  std::printf("\n## Level against level (Beginner), %d games with each on each side\n\n", perSide);
  std::printf("| stronger | weaker | stronger wins | weaker wins | both | none | "
              "cash at week 10 or the win (s / w) | paint then (s / w) | median winning week |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  const std::pair<ComputerLevel, ComputerLevel> pairs[] = {
      {ComputerLevel::kHard, ComputerLevel::kNormal},
      {ComputerLevel::kNormal, ComputerLevel::kEasy},
      {ComputerLevel::kHard, ComputerLevel::kEasy}};
  for (const auto& [strong, weak] : pairs) {
    int strongWins = 0, weakWins = 0, both = 0, none = 0, atTen = 0;
    std::vector<int> weeks;
    double cash[2] = {}, paint[2] = {};
    for (int strongSide = 1; strongSide <= 2; ++strongSide) {
      const Seat s{false, strong};
      const Seat w{false, weak};
      const auto results = strongSide == 1 ? playMany(s, w, perSide, threads, 1000)
                                           : playMany(w, s, perSide, threads, 2000);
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
}

}  // namespace

int main(int argc, char** argv) {
  const int vsIdle = argc > 1 ? std::max(0, std::atoi(argv[1])) : 20;
  const int perSide = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
  const int threads = argc > 3 ? std::max(1, std::atoi(argv[3])) : 6;
  std::printf("# The computer player's tournament\n");
  if (vsIdle > 0) {
    tableAgainstIdle(vsIdle, threads);
  }
  tableLevelAgainstLevel(perSide, threads);
  return 0;
}
