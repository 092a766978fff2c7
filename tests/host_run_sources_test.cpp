// A run's keystroke sources: a new source is one line of the wiring, types after the run's
// own sources, learns the time from the clock it is started with, and sees every new game.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frame/game_watcher.h"
#include "host/headless/headless_host.h"
#include "host/run_game.h"
#include "host/run_sources.h"
#include "support/test_host.h"

namespace zf {
namespace {

// Presses company 1's plunger every three seconds of the game's time, once it has a game.
class PlungerEveryThreeSeconds : public KeySource, public GameWatcher {
 public:
  void start(const SourceClock& clock) override { clock_ = &clock; }
  void watch(const Game&) override { ++games; }
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override {
    if (!clock_ || games == 0) {
      return;
    }
    const PitTicks now = clock_->now();
    if (pressedAt.empty() || now - pressedAt.back() >= 3 * kPitHz) {
      out.push_back(Keystroke::character('s'));
      pressedAt.push_back(now);
      pressPolls.push_back(poll);
    }
  }
  int games = 0;
  std::vector<PitTicks> pressedAt;
  std::vector<std::uint64_t> pressPolls;

 private:
  const SourceClock* clock_ = nullptr;
};

TEST(RunSources, AnAddedSourceTypesAfterTheRunsOwnAndGoesByTheClockItIsGiven) {
  Options options;
  options.computer2 = true;
  RunSources run = wireSources(options, Seating::kHeadless);
  auto plunger = std::make_shared<PlungerEveryThreeSeconds>();
  run.add(plunger);
  const auto order = run.inOrder();
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order.back(), plunger) << "added last, it types last";
  EXPECT_EQ(order[order.size() - 2], run.demonstrator);

  test::TempFolder folder;
  HeadlessOptions h;
  h.gameFolder = folder.path();
  h.programFolder = folder.path();
  h.sources = order;
  h.polls = 4000;
  h.record = folder.path() / "record.keys";
  HeadlessHost host(std::move(h));
  runGame(
      host, [](const Game&) {}, [&run](const Game& game) { run.watch(game); });

  EXPECT_EQ(plunger->games, 1);
  ASSERT_GE(plunger->pressedAt.size(), 3u);
  for (std::size_t i = 1; i < plunger->pressedAt.size(); ++i) {
    EXPECT_GE(plunger->pressedAt[i] - plunger->pressedAt[i - 1], 3 * kPitHz);
  }
  // Every press reached the game: the record holds an "s" at each of those polls (with no
  // other source typing, the buffer is empty when it arrives).
  std::istringstream record(test::readFile(folder.path() / "record.keys"));
  std::vector<std::uint64_t> recorded;
  std::uint64_t poll = 0;
  std::string key;
  while (record >> poll >> key) {
    if (key == "s") {
      recorded.push_back(poll);
    }
  }
  EXPECT_EQ(recorded, plunger->pressPolls);
}

// A window waiting for the person's key sleeps through the polls only while no source may
// type at them: the seats the person plays and the demonstrator between its shows are idle.
TEST(RunSources, AWaitingWindowSleepsOnlyWhileEverySourceIsIdle) {
  RunSources run = wireSources(Options{}, Seating::kSwitchable);
  KeyDelivery delivery;
  EXPECT_FALSE(delivery.anyMayType()) << "no sources at all";
  for (const auto& source : run.inOrder()) {
    delivery.add(source);
  }
  EXPECT_FALSE(delivery.anyMayType()) << "the person plays both companies";
  run.seats->toggle(2);
  EXPECT_TRUE(delivery.anyMayType()) << "the computer plays company 2";
  run.seats->toggle(2);
  EXPECT_FALSE(delivery.anyMayType());
  run.demonstrator->show(LessonId::kSteering);
  EXPECT_TRUE(delivery.anyMayType()) << "the tutorial's demonstration";
  run.demonstrator->stop();
  EXPECT_FALSE(delivery.anyMayType());
  run.demonstrator->setTutorialRuns(true);
  EXPECT_TRUE(delivery.anyMayType()) << "the tutorial's screens count their passes";
  run.demonstrator->setTutorialRuns(false);
  delivery.add(std::make_shared<KeyScriptSource>(KeyScript{}));
  EXPECT_TRUE(delivery.anyMayType()) << "a key script types by the polls";

  Options computer;
  computer.computer1 = true;
  KeyDelivery both;
  for (const auto& source : wireSources(computer, Seating::kHeadless).inOrder()) {
    both.add(source);
  }
  EXPECT_TRUE(both.anyMayType()) << "a computer seat from the command line";
}

}  // namespace
}  // namespace zf
