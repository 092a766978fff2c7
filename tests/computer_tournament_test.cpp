// The computer player's tournament: its command line, its figures and its records.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/sources/key_script.h"
#include "support/test_host.h"
#include "tools/tournament_stats.h"

namespace zf {
namespace {

test::ProgramRun tournament(const std::string& args) {
  return test::runProgram(std::string(ZIMBRO_TOURNAMENT) + " " + args);
}

TEST(ComputerTournament, ItsCommandLineHelpsAndRefuses) {
  const test::ProgramRun help = tournament("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--games-vs-idle", "--games-vs-random", "--games-per-side",
                             "--threads", "--game-level", "--records"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(help.out.find("# The computer player's tournament"), std::string::npos)
      << "help plays no games";
  for (const char* bad : {"--game-level 9", "--game-level", "--threads 0", "--games-vs-idle x",
                          "17", "--no-such-option"}) {
    const test::ProgramRun refused = tournament(bad);
    EXPECT_EQ(refused.status, 2) << bad;
    EXPECT_NE(refused.out.find("--help"), std::string::npos) << bad << ": " << refused.out;
  }
}

TEST(ComputerTournament, EachGameLevelIsPlayedAsNamedAndEveryGameKeepsItsRecord) {
  test::TempFolder folder;
  const auto records = folder.path() / "records";
  const test::ProgramRun run = tournament(
      "--games-vs-idle 1 --games-vs-random 0 --games-per-side 0 --threads 2 --game-level all "
      "--records " +
      records.string());
  ASSERT_EQ(run.status, 0) << run.out;
  for (const char* level : {"beginner", "expert", "tycoon"}) {
    EXPECT_NE(run.out.find(std::string("tournament, at ") + level), std::string::npos) << level;
  }
  // One game of each computer level against the idle company, at each game level.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(records)) {
    ++files;
    const KeyScript keys = KeyScript::load(entry.path());
    EXPECT_GT(keys.keys.size(), 20u) << entry.path();
    EXPECT_EQ(entry.path().extension(), ".keys");
  }
  EXPECT_EQ(files, 9);
  EXPECT_TRUE(std::filesystem::exists(records / "tycoon-idle-hard-0.keys"));
  std::ifstream hard(records / "tycoon-idle-hard-0.keys");
  std::string line1, line2, line3;
  std::getline(hard, line1);
  std::getline(hard, line2);
  std::getline(hard, line3);
  EXPECT_EQ(line2, "; company 1 idle");
  EXPECT_EQ(line3, "; company 2 computer hard");

  // Every table keeps each of its games under a name of its own: 3 games against random keys,
  // 3 pairs of levels with each on each side.
  const auto more = folder.path() / "more";
  const test::ProgramRun all =
      tournament("--games-vs-idle 0 --games-vs-random 1 --games-per-side 1 --threads 3 --records " +
                 more.string());
  ASSERT_EQ(all.status, 0) << all.out;
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(more)) {
    ++kept;
    EXPECT_GT(KeyScript::load(entry.path()).keys.size(), 20u) << entry.path();
  }
  EXPECT_EQ(kept, 3 + 3 * 2);
  EXPECT_TRUE(std::filesystem::exists(more / "beginner-hard-easy-side2-0.keys"));

  // A records folder that cannot be made is refused before any game.
  const auto blocker = folder.path() / "a-file";
  test::writeFile(blocker, "x");
  const test::ProgramRun refused =
      tournament("--games-vs-idle 1 --records " + (blocker / "sub").string());
  EXPECT_EQ(refused.status, 2) << refused.out;
}

TEST(ComputerTournament, MediansAndQuartilesTakeTheMiddleOfAnEvenCount) {
  using tournament::kNever;
  using tournament::quantile;
  // Ten games won in week 1 and ten in week 3: the middle lies between them.
  std::vector<double> weeks(10, 1.0);
  weeks.insert(weeks.end(), 10, 3.0);
  EXPECT_DOUBLE_EQ(quantile(weeks, 0.5), 2.0);
  EXPECT_DOUBLE_EQ(quantile(weeks, 0.25), 1.0);
  EXPECT_DOUBLE_EQ(quantile(weeks, 1.0), 3.0);
  EXPECT_DOUBLE_EQ(quantile({5, 1, 3, 7}, 0.5), 4.0);
  EXPECT_DOUBLE_EQ(quantile({5, 1, 3, 7}, 0.25), 2.5);
  EXPECT_DOUBLE_EQ(quantile({4}, 0.75), 4.0);
  // A game never won is later than every week: a middle that touches one is "none".
  EXPECT_DOUBLE_EQ(quantile({2, 4, kNever}, 0.5), 4.0);
  EXPECT_GE(quantile({2, kNever}, 0.5), kNever);
  EXPECT_GE(quantile({}, 0.5), kNever);
  EXPECT_EQ(tournament::weekText(2.0), "2");
  EXPECT_EQ(tournament::weekText(2.5), "2.5");
  EXPECT_EQ(tournament::weekText(kNever), "none");
}

}  // namespace
}  // namespace zf
