// The computer player at every game level: a poor week is not a lost week, a game of two
// computers goes to a winner and replays from its record, and --game-level picks the level.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "computer/computer_player.h"
#include "frame/startup.h"
#include "frame/state_json.h"
#include "frame/status.h"
#include "host/sources/key_delivery.h"
#include "host/sources/key_script.h"
#include "platform/failure.h"
#include "support/test_host.h"

namespace zf {
namespace {

struct WeekOver {};

// Starts a game at a level ("p", then the level) and, at the first pass of its field, leaves
// company 2 with `cash` dollars; ends the run when the week is over.
class PoorWeek : public KeySource {
 public:
  PoorWeek(Game*& game, char level, int cash) : game_(game), level_(level), cash_(cash) {}
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override {
    Game& g = *game_;
    if (poll == 2) {
      out.push_back(Keystroke::character('p'));
    } else if (poll == 4) {
      out.push_back(Keystroke::character(level_));
    } else if (!poor_ && poll > 4 && g.s.pieceY[1] == 86 && g.s.whatIfMode == 0) {
      poor_ = true;
      g.s.cash(2) = static_cast<Int>(cash_);
      showCash(g, 2);
    } else if (poor_ && g.s.whatIfMode == 1) {
      bought = g.s.rufsBought(2);
      throw WeekOver{};
    }
  }
  int bought = -1;

 private:
  Game*& game_;
  char level_;
  int cash_;
  bool poor_ = false;
};

TEST(ComputerLevels, InAPoorWeekEveryLevelBuysRufsWhereItCanPay) {
  for (const char level : {'1', '2', '3'}) {
    for (const ComputerLevel computer :
         {ComputerLevel::kEasy, ComputerLevel::kNormal, ComputerLevel::kHard}) {
      SCOPED_TRACE(std::string("game level ") + level + ", computer " +
                   std::to_string(static_cast<int>(computer)));
      test::TempFolder folder;
      Game* game = nullptr;
      auto week = std::make_shared<PoorWeek>(game, level, 65);
      auto player = std::make_shared<ComputerPlayer>(2, computer);
      HeadlessOptions o;
      o.gameFolder = folder.path();
      o.programFolder = folder.path();
      o.polls = 40'000;
      o.sources = {week, player};
      HeadlessHost host(std::move(o));
      Machine machine(host);
      Game g(machine);
      game = &g;
      player->watch(g);
      try {
        startUp(g);
      } catch (const WeekOver&) {
      }
      // $65 pays for five Rufs at a cheap seller, not at a dear one: it buys where it can.
      EXPECT_GE(week->bought, 5);
    }
  }
}

std::string runExe(const std::string& args) {
  return test::runProgram(std::string(ZIMBRO_EXE) + " " + args).out;
}

// One game of two computers answering the menu with `level`, to a winner (the game starting
// afresh) or `polls`; recorded to `record`, or replayed from `script` with no computer.
struct Played {
  std::string how, state;
  std::uint64_t polls = 0;
  int winner = 0, weekTicks = 0;
};
Played play(const test::TempFolder& folder, int level, std::optional<std::filesystem::path> record,
            std::uint64_t polls, KeyScript script = {}) {
  HeadlessOptions o;
  o.gameFolder = folder.path();
  o.programFolder = folder.path();
  o.record = std::move(record);
  o.polls = polls;
  const bool computers = script.keys.empty();
  o.keys = std::move(script);
  auto one = std::make_shared<ComputerPlayer>(1, ComputerLevel::kHard, true, level);
  auto two = std::make_shared<ComputerPlayer>(2, ComputerLevel::kNormal);
  if (computers) {
    o.sources = {one, two};
  }
  HeadlessHost host(std::move(o));
  Machine machine(host);
  Game g(machine);
  one->watch(g);
  two->watch(g);
  Played p;
  try {
    startUp(g);
  } catch (const ProgramRun& run) {
    p.how = run.name == "main" ? "winner" : run.name;
  } catch (const HostEndsRun&) {
    p.how = "polls";
  }
  p.polls = host.polls();
  p.state = stateJson(g.s);
  p.winner = (g.s.pieceY[1] == 1 ? 1 : 0) + (g.s.pieceY[2] == 1 ? 2 : 0);
  p.weekTicks = g.s.weekTicks;
  return p;
}

TEST(ComputerLevels, AtEveryGameLevelTwoComputersPlayToAWinnerThatReplaysFromItsRecord) {
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    test::TempFolder folder;
    const auto record = folder.path() / "game.keys";
    const Played played = play(folder, level, record, 3'000'000);
    ASSERT_EQ(played.how, "winner");
    EXPECT_NE(played.winner, 0);
    const Played replayed = play(folder, level, std::nullopt, 3'000'000, KeyScript::load(record));
    EXPECT_EQ(replayed.how, "winner");
    EXPECT_EQ(replayed.polls, played.polls);
    EXPECT_EQ(replayed.state, played.state);
  }
}

TEST(ComputerLevels, TheGameLevelOptionPicksTheLevelTheComputerChooses) {
  struct Case {
    const char* option;
    int cash, weekTicks;
  } cases[] = {{"", 1200, 15500},
               {"--game-level beginner", 1200, 15500},
               {"--game-level expert", 800, 14000},
               {"--game-level tycoon", 400, 12000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    test::TempFolder folder;
    const auto state = folder.path() / "state.json";
    runExe("--headless --computer both " + std::string(c.option) + " --dir " +
           folder.path().string() + " --polls 600 --state " + state.string());
    const auto json = nlohmann::json::parse(test::readFile(state));
    EXPECT_EQ(json["weekTicks"], c.weekTicks);
    EXPECT_LE(json["cash"][0].get<int>(), c.cash);
    EXPECT_GE(json["cash"][0].get<int>(), c.cash - 200);
  }
  const std::string refused = runExe("--headless --computer both --game-level master");
  EXPECT_NE(refused.find("--game-level"), std::string::npos) << refused;
  const std::string alone = runExe("--headless --game-level tycoon");
  EXPECT_NE(alone.find("--computer"), std::string::npos) << "it goes with --computer: " << alone;
}

// The computer player as a source, counting the keys it types.
class CountedKeys : public KeySource {
 public:
  explicit CountedKeys(std::shared_ptr<ComputerPlayer> computer) : computer_(std::move(computer)) {}
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override {
    const std::size_t before = out.size();
    computer_->keysBefore(poll, out);
    typed += static_cast<int>(out.size() - before);
  }
  int typed = 0;

 private:
  std::shared_ptr<ComputerPlayer> computer_;
};

// The polls at which the field took a "p": each one begins or ends a pause. Asked after every
// other source, it sees the key the last poll took.
class PausesSeen : public KeySource {
 public:
  PausesSeen(const Game*& game, std::shared_ptr<ComputerPlayer> computer)
      : game_(game), computer_(std::move(computer)) {}
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>&) override {
    if (game_ != nullptr && game_->s.key == std::string_view("p") &&
        computer_->lastLook().phase == computer::Phase::kField) {
      taken.push_back(poll - 1);
    }
  }
  std::vector<std::uint64_t> taken;

 private:
  const Game*& game_;
  std::shared_ptr<ComputerPlayer> computer_;
};

TEST(ComputerLevels, ItWaitsOutAPauseAndNoKeyOfItsGoesIntoOne) {
  // The person starts the game and pauses it again and again, each pause starting at another
  // moment of the computer's play (between the weeks too) and lasting a while; the person's
  // keys come before the computer's at each poll, or after them (a network peer's).
  for (const bool personAfter : {false, true}) {
    for (const ComputerLevel level : {ComputerLevel::kEasy, ComputerLevel::kHard}) {
      SCOPED_TRACE(personAfter ? "the person's keys after the computer's" : "before");
      test::TempFolder folder;
      const auto record = folder.path() / "paused.keys";
      std::string script = "3 p\n9 1\n";
      std::vector<std::pair<std::uint64_t, std::uint64_t>> pauses;
      for (std::uint64_t at = 1500; at < 40000; at += 1237 + at % 97) {
        const std::uint64_t until = at + 300 + at % 400;
        pauses.emplace_back(at, until);
        script += std::to_string(at) + " p\n" + std::to_string(until) + " p\n";
        at = until;
      }
      HeadlessOptions o;
      o.gameFolder = folder.path();
      o.programFolder = folder.path();
      o.record = record;
      o.polls = 42000;
      auto computer = std::make_shared<ComputerPlayer>(2, level);
      auto counted = std::make_shared<CountedKeys>(computer);
      const Game* watched = nullptr;
      auto seen = std::make_shared<PausesSeen>(watched, computer);
      if (personAfter) {
        o.sources = {counted, std::make_shared<KeyScriptSource>(KeyScript::parse(script)), seen};
      } else {
        o.keys = KeyScript::parse(script);
        o.sources = {counted, seen};
      }
      HeadlessHost host(std::move(o));
      Machine machine(host);
      Game g(machine);
      watched = &g;
      computer->watch(g);
      try {
        startUp(g);
      } catch (const HostEndsRun&) {
      } catch (const ProgramRun&) {
      }
      // The pauses as the game had them: a "p" the machine or the price entry took began none.
      pauses.clear();
      for (std::size_t i = 0; i + 1 < seen->taken.size(); i += 2) {
        pauses.emplace_back(seen->taken[i], seen->taken[i + 1]);
      }
      EXPECT_GT(pauses.size(), 10u);
      const KeyScript keys = KeyScript::load(record);
      int outside = 0, during = 0;
      for (const auto& [poll, key] : keys.keys) {
        if (std::string_view("84625").find(static_cast<char>(key.code)) == std::string_view::npos) {
          continue;
        }
        bool paused = false;
        for (const auto& [from, to] : pauses) {
          paused = paused || (poll > from && poll <= to);
        }
        (paused ? during : outside) += 1;
      }
      EXPECT_GT(counted->typed, 50) << "it played between the pauses";
      EXPECT_EQ(during, 0) << "no key of its was read by a pause";
      EXPECT_EQ(outside, counted->typed) << "and none was thrown away when a pause began";
    }
  }
}

}  // namespace
}  // namespace zf
