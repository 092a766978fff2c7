// The computer player in whole games: two computers play to a winner, and the recording of
// their keys replays the same game without them; a person and the computer share a game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "computer/computer_player.h"
#include "frame/startup.h"
#include "frame/state_json.h"
#include "host/sources/key_script.h"
#include "platform/failure.h"
#include "support/key_polls.h"
#include "support/test_host.h"

namespace zf {
namespace {

using test::keyPolls;

struct Ending {
  std::string how;  // "winner", "polls" or what else ended it
  std::uint64_t polls = 0;
  std::string state;
  int winner = 0;
};

// One game on the headless host with these sources, recorded to `record`, from the start-up
// until a winner (the game starting afresh) or `polls`.
Ending playGame(const test::TempFolder& folder, std::vector<std::shared_ptr<KeySource>> sources,
                const std::vector<std::shared_ptr<ComputerPlayer>>& computers,
                std::optional<std::filesystem::path> record, std::uint64_t polls,
                KeyScript script = {}) {
  HeadlessOptions o;
  o.gameFolder = folder.path();
  o.programFolder = folder.path();
  o.keys = std::move(script);
  o.sources = std::move(sources);
  o.record = std::move(record);
  o.polls = polls;
  HeadlessHost host(std::move(o));
  Machine machine(host);
  Game game(machine);
  for (const auto& c : computers) {
    c->watch(game);
  }
  Ending e;
  try {
    startUp(game);
  } catch (const ProgramRun& run) {
    e.how = run.name == "main" ? "winner" : "ran " + run.name;
  } catch (const HostEndsRun&) {
    e.how = "polls";
  } catch (const std::exception& x) {
    e.how = x.what();
  }
  e.polls = host.polls();
  e.state = stateJson(game.s);
  e.winner = (game.s.pieceY[1] == 1 ? 1 : 0) + (game.s.pieceY[2] == 1 ? 2 : 0);
  return e;
}

std::string runExe(const std::string& args) {
  return test::runProgram(std::string(ZIMBRO_EXE) + " " + args).out;
}

TEST(ComputerGame, TwoComputersPlayToAWinnerAndTheirRecordingReplaysTheGame) {
  test::TempFolder folder;
  const auto record = folder.path() / "game.keys";
  auto hard = std::make_shared<ComputerPlayer>(1, ComputerLevel::kHard, true, 1);
  auto easy = std::make_shared<ComputerPlayer>(2, ComputerLevel::kEasy);
  const Ending played = playGame(folder, {hard, easy}, {hard, easy}, record, 3'000'000);
  ASSERT_EQ(played.how, "winner");
  EXPECT_NE(played.winner, 0);

  const KeyScript keys = KeyScript::load(record);
  // Both companies typed, and each within its level's highest key rate: at least 125 ms
  // (hard) and 334 ms (easy) apart, that is 6 and 16 polls of the price entry's 20 ms, the
  // quickest of the screens.
  const auto hardPolls = keyPolls(keys, "wadxs");
  const auto easyPolls = keyPolls(keys, "84625");
  ASSERT_GT(hardPolls.size(), 100u);
  ASSERT_GT(easyPolls.size(), 50u);
  for (std::size_t i = 1; i < hardPolls.size(); ++i) {
    ASSERT_GE(hardPolls[i] - hardPolls[i - 1], 6u) << "hard, key " << i;
  }
  for (std::size_t i = 1; i < easyPolls.size(); ++i) {
    ASSERT_GE(easyPolls[i] - easyPolls[i - 1], 16u) << "easy, key " << i;
  }

  // The recording alone, with no computer player, plays the same game to the same winner.
  const Ending replayed = playGame(folder, {}, {}, std::nullopt, 3'000'000, keys);
  EXPECT_EQ(replayed.how, "winner");
  EXPECT_EQ(replayed.polls, played.polls);
  EXPECT_EQ(replayed.state, played.state);

  // And so does the program with plain --headless --keys, up to the launch that wins.
  const auto stateFile = folder.path() / "state.json";
  runExe("--headless --dir " + folder.path().string() + " --keys " + record.string() + " --polls " +
         std::to_string(played.polls) + " --state " + stateFile.string());
  auto again1 = std::make_shared<ComputerPlayer>(1, ComputerLevel::kHard, true, 1);
  auto again2 = std::make_shared<ComputerPlayer>(2, ComputerLevel::kEasy);
  const Ending beforeFlight =
      playGame(folder, {again1, again2}, {again1, again2}, std::nullopt, played.polls);
  EXPECT_EQ(beforeFlight.how, "polls");
  EXPECT_EQ(test::readFile(stateFile), beforeFlight.state);
}

TEST(ComputerGame, APersonsKeysForCompany1AndTheComputerForCompany2ShareTheGame) {
  test::TempFolder folder;
  const auto record = folder.path() / "shared.keys";
  // The person starts the game and drives company 1 down, then right.
  const std::string personKeys = "3 p\n9 1\n40 x\n700 d\n";
  auto computer = std::make_shared<ComputerPlayer>(2, ComputerLevel::kNormal);
  const Ending played =
      playGame(folder, {computer}, {computer}, record, 5000, KeyScript::parse(personKeys));
  ASSERT_EQ(played.how, "polls");
  const KeyScript keys = KeyScript::load(record);
  // Every key of the person reached the game at its poll.
  const KeyScript person = KeyScript::parse(personKeys);
  for (const auto& [poll, key] : person.keys) {
    const auto [first, last] = keys.keys.equal_range(poll);
    bool found = false;
    for (auto it = first; it != last; ++it) {
      found = found || it->second.code == key.code;
    }
    EXPECT_TRUE(found) << "poll " << poll;
  }
  EXPECT_TRUE(keyPolls(keys, "wadxs").size() == 2) << "company 1's keys are the person's only";
  EXPECT_GE(keyPolls(keys, "84625").size(), 10u) << "the computer played company 2";
  // Company 1 went down to the border and then right; company 2 left its start.
  const auto state = nlohmann::json::parse(played.state);
  EXPECT_EQ(state["pieceY"][0], 122) << "down to the lowest place its steps of 6 reach";
  EXPECT_GT(state["pieceX"][0], 137) << state["pieceX"];
  EXPECT_TRUE(state["pieceX"][1] != 172 || state["pieceY"][1] != 86) << "company 2 moved";
  const Ending replayed = playGame(folder, {}, {}, std::nullopt, 5000, keys);
  EXPECT_EQ(replayed.state, played.state);
}

}  // namespace
}  // namespace zf
