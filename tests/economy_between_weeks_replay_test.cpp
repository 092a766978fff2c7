// Two whole weeks from the menu on the headless machine: both players try figures in the
// WHAT IF machine, leave it, and change their prices in the price entry.
#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "frame/startup.h"
#include "host/headless/headless_host.h"
#include "platform/failure.h"
#include "support/test_host.h"

namespace zf {
namespace {

// The headless host with the players at its keyboard: right before every poll it may type
// one key, and at every wait it looks at what the screen shows.
class PlayersHost : public HeadlessHost {
 public:
  explicit PlayersHost(HeadlessOptions options) : HeadlessHost(std::move(options)) {}
  void attach(const Screen& screen, Keyboard& keyboard) override {
    HeadlessHost::attach(screen, keyboard);
    keys_ = &keyboard;
  }
  void beforePoll() override {
    HeadlessHost::beforePoll();
    if (onPoll && keys_ != nullptr) {
      onPoll(*keys_);
    }
  }
  void waitUntil(PitTicks until, bool wakeOnKey) override {
    if (onWait) {
      onWait();
    }
    HeadlessHost::waitUntil(until, wakeOnKey);
  }
  std::function<void(Keyboard&)> onPoll;
  std::function<void()> onWait;

 private:
  Keyboard* keys_ = nullptr;
};

std::string row(const std::string& grid, int r) {
  return grid.substr(static_cast<std::size_t>((r - 1) * 41), 40);
}

// A text the screen shows: its row (from 1) and its first column (from 0).
struct Shown {
  int row;
  int column;
  std::string_view text;
};

// Each text stands in the grid where it is said to.
void expectShown(const std::string& grid, std::initializer_list<Shown> texts) {
  for (const Shown& t : texts) {
    EXPECT_EQ(row(grid, t.row).substr(static_cast<std::size_t>(t.column), t.text.size()), t.text)
        << "row " << t.row << ", column " << t.column;
  }
}

// What the run saw at its milestones.
struct Replay {
  // The keys typed in each week's machine and price entry, one a pass.
  std::deque<char> machineKeys[3];
  std::deque<char> entryKeys[3];

  std::optional<State> machineOpened[3];  // at the first pass of each week's machine
  std::string machineLastSeen[3];         // the machine's screen at its last pass
  std::optional<State> weekStarted[4];    // at the first pass of play of weeks 2 and 3
  std::string fieldAtWeek3;
  std::uint64_t entryEndPoll[3] = {};
  std::uint64_t weekStartPoll[4] = {};
  int surveysSeen = 0;
  std::string ending;

  void run() {
    test::TempFolder folder;
    HeadlessOptions options;
    options.gameFolder = folder.path();
    options.programFolder = folder.path();
    options.keys = KeyScript::parse("1 p\n2 1\n");  // the menu: play, Beginner
    PlayersHost host(std::move(options));
    Machine machine(host);
    Game game(machine);
    const State& s = game.s;
    int entriesDone = 0;
    bool inEntry = false;
    bool surveyOnScreen = false;

    host.onWait = [&] {
      const Screen& screen = machine.screen;
      const bool survey =
          !screen.graphicsMode() && row(screen.textGrid(), 7).substr(15, 6) == "Survey";
      if (survey && !surveyOnScreen) {
        ++surveysSeen;
      }
      surveyOnScreen = survey;
    };
    host.onPoll = [&](Keyboard& keys) {
      if (host.polls() > 60000) {
        ending = "poll limit";
        throw HostEndsRun{};
      }
      const int week = s.weekNumber;
      if (s.whatIfMode == 1 && week >= 1 && week <= 2) {
        if (!machineOpened[week]) {
          machineOpened[week] = s;
        }
        machineLastSeen[week] = machine.screen.textGrid();
        if (!machineKeys[week].empty()) {
          keys.press(Keystroke::character(machineKeys[week].front()));
          machineKeys[week].pop_front();
        }
        return;
      }
      // The entry's timer starts at 60 and ends a little under 1.
      if (s.priceTimer > 1.0f && week >= 1 && week <= 2) {
        inEntry = true;
        if (!entryKeys[week].empty()) {
          keys.press(Keystroke::character(entryKeys[week].front()));
          entryKeys[week].pop_front();
        }
        return;
      }
      if (inEntry) {
        inEntry = false;
        ++entriesDone;
        entryEndPoll[entriesDone] = host.polls();
      }
      // The new week's set-up leaves the pieces at their starting places.
      const int next = entriesDone + 1;
      if (entriesDone >= 1 && !weekStarted[next] && s.pieceX[1] == 137 && s.pieceY[1] == 86 &&
          s.pieceX[2] == 172 && s.pieceY[2] == 86 && s.tick == 1) {
        weekStarted[next] = s;
        weekStartPoll[next] = host.polls();
        if (next == 3) {
          fieldAtWeek3 = machine.screen.textGrid();
          throw HostEndsRun{};
        }
      }
    };
    try {
      startUp(game);
    } catch (const HostEndsRun&) {
    } catch (const MachineFailure& f) {
      ending = f.what();
    } catch (const ProgramRun& r) {
      ending = "run " + r.name;
    } catch (const ProgramStop&) {
      ending = "STOP";
    }
  }
};

class TwoWeeks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    replay = new Replay;
    // Week 1's machine: company 1 raises its price and, on the units row, its units sold;
    // company 2 raises its price twice. Company 1 leaves first.
    replay->machineKeys[1] = {'d', '6', 'x', '6', 'd', 's', '5'};
    replay->entryKeys[1] = {'d', '4', '4', '4'};
    // Week 2's machine: company 1 finds its units row still selected; company 2 lowers its
    // price. Company 2 leaves first, and presses twice.
    replay->machineKeys[2] = {'d', '4', '5', '5', 's'};
    replay->entryKeys[2] = {'d', 'd', '6'};
    replay->run();
  }
  static void TearDownTestSuite() {
    delete replay;
    replay = nullptr;
  }
  static Replay* replay;
};
Replay* TwoWeeks::replay = nullptr;

TEST_F(TwoWeeks, RunsThroughBothWeeksWithEveryScreenBetweenThem) {
  const Replay& r = *replay;
  EXPECT_EQ(r.ending, "");
  ASSERT_TRUE(r.machineOpened[1].has_value());
  ASSERT_TRUE(r.machineOpened[2].has_value());
  ASSERT_TRUE(r.weekStarted[2].has_value());
  ASSERT_TRUE(r.weekStarted[3].has_value());
  EXPECT_TRUE(r.machineKeys[1].empty());
  EXPECT_TRUE(r.machineKeys[2].empty());
  EXPECT_TRUE(r.entryKeys[1].empty());
  EXPECT_TRUE(r.entryKeys[2].empty());

  // The survey follows week 1 only; after week 2 the new week comes straight after the
  // price entry, with no launch offer between.
  EXPECT_EQ(r.surveysSeen, 1);
  EXPECT_GT(r.weekStartPoll[2], r.entryEndPoll[1]);
  EXPECT_EQ(r.weekStartPoll[3], r.entryEndPoll[2]);
}

TEST_F(TwoWeeks, TheMachineOpensOnTheWeekJustEnded) {
  State s = *replay->machineOpened[1];
  EXPECT_EQ(s.weekNumber, 1);
  EXPECT_EQ(s.weekTicks, 15250);
  for (int co = 1; co <= 2; ++co) {
    EXPECT_EQ(s.price(co), 40);
    EXPECT_EQ(s.realProfit(co), 0);
    EXPECT_EQ(s.predictedProfit(co), 0);
    EXPECT_EQ(s.whatIfLeft[co], 0);
    EXPECT_EQ(s.whatIfSel[co], 0);
  }

  // The newspaper's event has already taken effect.
  const int event = s.loopJ;
  ASSERT_GE(event, 1);
  ASSERT_LE(event, 6);
  const int grant = event == 1 ? 50 : (event == 5 ? 100 : 0);
  EXPECT_EQ(s.cash(1), 1200 + grant);
  EXPECT_EQ(s.cash(2), 1200 + grant);
  EXPECT_EQ(s.rufSurcharge, event == 2 ? 9 : 0);
  EXPECT_EQ(s.stormsAllowed, event == 3 ? 0 : 1);
  EXPECT_EQ(s.paintBasePrice, event == 6 ? 20 : 70);
  if (event == 4) {
    EXPECT_GE(s.buyersPerWeek, 6);
    EXPECT_LE(s.buyersPerWeek, 15);
  } else {
    EXPECT_EQ(s.buyersPerWeek, 40);
  }
}

TEST_F(TwoWeeks, WeekOnesMachineShowsTheEditsAndWhoLeft) {
  const std::string& grid = replay->machineLastSeen[1];
  expectShown(grid, {{1, 6, "WHAT IF  Prediction Machine"},
                     // At the last pass company 1 had left; company 2's key was still to come.
                     {3, 7, "Leave"},
                     {3, 26, "     "},
                     {6, 2, "Your price   41 "},
                     {8, 2, "Units Sold   1  "},
                     {6, 21, "Your price   42 "},
                     {18, 3, "PROFIT = 41 "},
                     {18, 22, "PROFIT = 0 "},
                     {22, 2, "Use direction keys to change numbers"},
                     {24, 7, "Press PLUNGERS to leave"}});
}

TEST_F(TwoWeeks, TheSecondWeekKeepsTheEnteredPricesAndClearsTheWeeksFigures) {
  State s = *replay->weekStarted[2];
  EXPECT_EQ(s.weekNumber, 1);
  EXPECT_EQ(s.whatIfMode, 0);
  EXPECT_EQ(s.whatIfDone, 0);
  EXPECT_EQ(s.price(1), 42);  // 41 from the machine, +1 in the entry
  EXPECT_EQ(s.price(2), 39);  // 42 from the machine, -3 in the entry
  EXPECT_EQ(s.unitsSold(1), 0);
  EXPECT_EQ(s.predictedProfit(1), 41);
  EXPECT_EQ(s.predictedProfit(2), 0);
  EXPECT_EQ(s.whatIfSel[1], 1);
  EXPECT_EQ(s.whatIfLeft[1], 0);
  EXPECT_EQ(s.whatIfLeft[2], 0);
}

TEST_F(TwoWeeks, TheSecondWeekEndJudgesThePredictions) {
  State s = *replay->machineOpened[2];
  EXPECT_EQ(s.weekNumber, 2);
  EXPECT_EQ(s.weekTicks, 15000);
  // Nothing was sold: company 2 predicted 0 and came closer, but a profit of 0 wins nothing.
  EXPECT_EQ(s.predictionError[1], 41);
  EXPECT_EQ(s.predictionError[2], 0);
  EXPECT_EQ(s.price(1), 42);
  EXPECT_EQ(s.price(2), 39);
  State before = *replay->weekStarted[2];
  const int event = s.loopJ;
  const int grant = event == 1 ? 50 : (event == 5 ? 100 : 0);
  EXPECT_EQ(s.cash(1), before.cash(1) + grant);
  EXPECT_EQ(s.cash(2), before.cash(2) + grant);

  const std::string& grid = replay->machineLastSeen[2];
  expectShown(grid, {{3, 26, "Leave"},
                     {3, 7, "     "},
                     {6, 2, "Your price   42 "},
                     {8, 2, "Units Sold   1  "},
                     {6, 21, "Your price   38 "},
                     {18, 3, "PROFIT = 42 "},
                     {18, 22, "PROFIT = 0 "}});
}

TEST_F(TwoWeeks, TheThirdWeekStartsWithTheSecondEntrysPrices) {
  State s = *replay->weekStarted[3];
  EXPECT_EQ(s.weekNumber, 2);
  EXPECT_EQ(s.price(1), 44);
  EXPECT_EQ(s.price(2), 39);
  EXPECT_EQ(s.predictedProfit(1), 42);
  EXPECT_EQ(s.predictedProfit(2), 0);
  EXPECT_EQ(s.unitsSold(1), 0);
  EXPECT_EQ(s.whatIfSel[1], 1);
  EXPECT_EQ(s.whatIfSel[2], 0);
  EXPECT_EQ(s.paintBasePrice, replay->machineOpened[2]->paintBasePrice + 10);
  // The play field shows each company's price above its store.
  expectShown(replay->fieldAtWeek3, {{4, 9, "44"}, {4, 30, "39"}});
}

}  // namespace
}  // namespace zf
