// The tournament's games, each on a headless host of its own, several at once.
#include "tools/tournament_games.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "computer/computer_player.h"
#include "computer/shield_view.h"
#include "computer/sight.h"
#include "frame/startup.h"
#include "host/headless/headless_host.h"
#include "platform/failure.h"
#include "platform/pace.h"

namespace tournament {
namespace {

using zf::ComputerLevel;
using zf::Game;
using zf::Keystroke;

// The menu keys of one game, typed at its own polls, so that every game starts elsewhere.
class MenuKeys : public zf::KeySource {
 public:
  MenuKeys(std::uint64_t first, char gameLevel) : first_(first), gameLevel_(gameLevel) {}
  // Types p at poll first_ and the game level 3 to 7 polls later, a gap that also depends on
  // first_: 3 gives polls 3 and 9, 14 gives 14 and 21.
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override {
    if (poll == first_) {
      out.push_back(Keystroke::character('p'));
    } else if (poll == first_ + 3 + first_ % 5) {
      out.push_back(Keystroke::character(gameLevel_));
    }
  }

 private:
  std::uint64_t first_;
  char gameLevel_;
};

// Random keys of one company at a person's rate: one of its five every 150 to 450 ms of the
// game's time (counted in polls of the tick loop), from a seed of its own.
class RandomKeys : public zf::KeySource {
 public:
  // The starting state is odd and so not zero, a value from which the shifts and xors of draw
  // would never get away.
  RandomKeys(int company, std::uint64_t seed) : company_(company), state_(seed * 2 + 1) {}
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override {
    if (poll < next_) {
      return;
    }
    const char* keys = company_ == 1 ? "wadxs" : "84625";
    out.push_back(Keystroke::character(keys[draw() % 5]));
    // The wait is worked out in timer ticks and divided by the ticks of one pass to give polls.
    // The inner max prevents a division by zero, the outer one puts next_ at least one poll ahead.
    const zf::PitTicks pass = zf::pacePeriod(zf::Pace::TickLoop).period;
    const zf::PitTicks wait = (150 + draw() % 301) * zf::kPitHz / 1000;
    next_ = poll + std::max<std::uint64_t>(1, wait / std::max<zf::PitTicks>(1, pass));
  }

 private:
  std::uint64_t draw() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  int company_;
  std::uint64_t state_;
  std::uint64_t next_ = 0;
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
    // waited_ counts only polls at which the machine is open and this company has not left,
    // because && stops before the increment otherwise. The key goes out at every 40th of them,
    // until whatIfLeft changes; the count runs on from week to week.
    if (s.whatIfMode == 1 && s.whatIfLeft[company_] == 0 && ++waited_ % 40 == 0) {
      out.push_back(Keystroke::character(company_ == 1 ? 's' : '5'));
    }
  }

 private:
  int company_;
  const Game* game_ = nullptr;
  int waited_ = 0;
};

// Looks at the game before every poll, for the table only (it types nothing).
class Monitor : public zf::KeySource {
 public:
  explicit Monitor(GameResult& r) : r_(r) {}
  void watch(const Game& g) { game_ = &g; }
  void keysBefore(std::uint64_t, std::vector<Keystroke>&) override {
    // There is no null check as in IdleCompany, so watch must be called before the first poll.
    const zf::State& s = game_->s;
    for (int co = 1; co <= 2; ++co) {
      // Only a rise of more than 100 between two polls counts as bought paint: 50 to 250 adds 200,
      // 50 to 150 adds nothing.
      if (s.paint(co) > lastPaint_[co] + 100) {
        current_.paintBought[co] += s.paint(co) - lastPaint_[co];
      }
      lastPaint_[co] = s.paint(co);
    }
    // Measures on the last tick before the week is full; further polls on that tick overwrite the
    // value. 30 bare pixels of 120 give 0.75 painted.
    if (s.whatIfMode == 0 && s.weekTicks > 0 && s.tick == s.weekTicks - 1) {
      for (int co = 1; co <= 2; ++co) {
        const zf::computer::ShieldView sh =
            zf::computer::readShield(game_->m.screen, zf::computer::sightOf(*game_, co), co, true);
        current_.painted[co] = 1.0 - double(sh.barePixels) / sh.pixels;
      }
    }
    // inMachine_ lets this run once for each opening, though the mode stays 1 over many polls.
    // current_ is stored and then emptied, so paint bought from here on counts for the next week.
    if (s.whatIfMode == 1 && !inMachine_) {
      inMachine_ = true;
      for (int co = 1; co <= 2; ++co) {
        current_.units[co] = s.unitsSold(co);
        current_.profit[co] = s.realProfit(co);
        current_.error[co] = s.predictionError[co];
      }
      // The award as the week end judged it.
      const int closer = s.predictionError[2] < s.predictionError[1] ? 2 : 1;
      // Equal errors make company 1 the closer one, so at most one company gets the award, and
      // only with a profit of at least 25.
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

// Who played each company, as a record's header says it.
std::string playerOf(const Seat& seat) {
  switch (seat.kind) {
    case Seat::Kind::kIdle:
      return "idle";
    case Seat::Kind::kRandom:
      return "random keys";
    case Seat::Kind::kComputer:
      break;
  }
  return std::string("computer ") +
         (seat.level == zf::ComputerLevel::kEasy
              ? "easy"
              : (seat.level == zf::ComputerLevel::kNormal ? "normal" : "hard"));
}

std::string recordHeaderOf(const Pairing& pairing) {
  return "; Zimbro Fandle record of a tournament game\n; company 1 " + playerOf(pairing.one) +
         "\n; company 2 " + playerOf(pairing.two) + "\n; game level " +
         std::to_string(pairing.gameLevel) + "\n";
}

GameResult playGame(const Pairing& pairing, int index, std::uint64_t menuPoll) {
  // The process id and the shared counter give each game a folder of its own, even with several
  // threads or several tournaments running at once.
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
  if (pairing.recordFolder) {
    o.record =
        *pairing.recordFolder / (pairing.recordPrefix + "-" + std::to_string(index) + ".keys");
    o.recordHeader = recordHeaderOf(pairing);
  }
  auto monitor = std::make_shared<Monitor>(result);
  std::shared_ptr<zf::ComputerPlayer> computers[3];
  std::shared_ptr<IdleCompany> idles[3];
  o.sources.push_back(
      std::make_shared<MenuKeys>(menuPoll, static_cast<char>('0' + pairing.gameLevel)));
  // Slot 0 stays unused so that company numbers index the arrays directly.
  const Seat seats[3] = {{}, pairing.one, pairing.two};
  for (int co = 1; co <= 2; ++co) {
    if (seats[co].kind == Seat::Kind::kIdle) {
      idles[co] = std::make_shared<IdleCompany>(co);
      o.sources.push_back(idles[co]);
    } else if (seats[co].kind == Seat::Kind::kRandom) {
      o.sources.push_back(std::make_shared<RandomKeys>(co, menuPoll * 7919 + co));
      idles[co] = std::make_shared<IdleCompany>(co);  // it leaves the machine too
      o.sources.push_back(idles[co]);
    } else {
      computers[co] = std::make_shared<zf::ComputerPlayer>(co, seats[co].level);
      o.sources.push_back(computers[co]);
    }
  }
  o.sources.push_back(monitor);
  // The options move into the host, but the arrays above still share the sources. These can be
  // given the game only once host, machine and game exist, and must have it before startUp begins
  // to poll.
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
    // A company whose pieceY is 1 has won. Company 1 adds 1 and company 2 adds 2, so 3 means both;
    // a run of another program is a failure.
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

}  // namespace

// The threads draw game indices from one atomic counter, and each writes only to the slot of its
// own game in a list sized beforehand. So no lock is needed, and the results stand in game order.
std::vector<GameResult> playMany(const Pairing& pairing, int count, int threads, int firstSeed) {
  std::vector<GameResult> results(static_cast<std::size_t>(count));
  std::atomic<int> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&]() {
      for (int i = next++; i < count; i = next++) {
        // The start depends on seed and index alone, not on the thread that plays the game: first
        // seed 500 and game 2 give poll 3 + 11 * 502 = 5525.
        results[static_cast<std::size_t>(i)] =
            playGame(pairing, i, static_cast<std::uint64_t>(3 + 11 * (firstSeed + i)));
      }
    });
  }
  // The threads hold references to the locals of this function, so they must all end before it
  // returns.
  for (auto& t : pool) {
    t.join();
  }
  return results;
}

}  // namespace tournament
