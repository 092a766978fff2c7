// The tutorial as a player meets it: through every lesson to the hand-back, the keys that
// skip and leave, the menu's way in, and each lesson's goal.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>

#include "host/headless/headless_host.h"
#include "host/run_game.h"
#include "support/test_host.h"
#include "support/tutorial_pupil.h"
#include "tutorial/demonstrator.h"
#include "tutorial/lesson_texts.h"
#include "tutorial/lessons.h"

namespace zf {
namespace {

struct TutorialRun {
  std::shared_ptr<test::TutorialPupil> pupil = std::make_shared<test::TutorialPupil>();
  std::shared_ptr<Demonstrator> demonstrator = std::make_shared<Demonstrator>();
  std::string endGrid;  // the text grid as the run ended
  std::uint64_t polls = 0;
};

// Runs the program headless from the tutorial (or the game) with the pupil typing its way, a
// key script besides, until the poll limit. A pupil that only reads notes the lessons shown.
using Way = test::TutorialPupil::Way;

TutorialRun runTutorial(const std::string& script, std::uint64_t polls, bool tutorialFirst, Way way,
                        const std::filesystem::path& folder,
                        const std::optional<std::filesystem::path>& record = std::nullopt,
                        int onlyLesson = 0) {
  TutorialRun run;
  run.pupil = std::make_shared<test::TutorialPupil>(way, onlyLesson);
  HeadlessOptions options;
  options.keys = KeyScript::parse(script);
  options.polls = polls;
  options.gameFolder = folder;
  options.programFolder = folder;
  options.record = record;
  options.sources.push_back(run.pupil);
  options.sources.push_back(run.demonstrator);
  HeadlessHost host(std::move(options));
  runGame(
      host, [&](const Game& g) { run.endGrid = g.m.screen.textGrid(); },
      [&](const Game& g) { run.pupil->watch(g); }, {tutorialFirst, run.demonstrator.get()});
  run.polls = host.polls();
  return run;
}

std::string row(const std::string& grid, int r) {
  return grid.substr(static_cast<std::size_t>(r - 1) * 41, 40);
}

bool shows(const std::string& grid, const std::string& text) {
  return grid.find(text) != std::string::npos;
}

std::vector<int> everyLesson() {
  std::vector<int> all(kLessonCount);
  std::iota(all.begin(), all.end(), 1);
  return all;
}

const std::filesystem::path kThroughScript =
    std::filesystem::path(ZIMBRO_SOURCE_DIR) / "tests/data/tutorial_through.keys";

// The hint table, followed: a pupil that does word by word what each hint says reaches the
// goal of every lesson itself.
TEST(Tutorial, APupilFollowingEveryHintLiterallyFinishesEveryLesson) {
  test::TempFolder folder;
  const TutorialRun run =
      runTutorial("", 80000, true, Way::kFollows, folder.path(), folder.path() / "through.keys");
  EXPECT_EQ(run.pupil->lessonsSeen(), everyLesson());
  EXPECT_EQ(run.pupil->lessonsDone(), everyLesson());
  // It needed no demonstration.
  EXPECT_EQ(run.demonstrator->looks(), 0u);
  // Handed back: the game started afresh and stands at its menu.
  EXPECT_EQ(run.pupil->gamesStarted(), 2);
  EXPECT_TRUE(shows(run.endGrid, "T = Tutorial Game")) << run.endGrid;
  // Nothing was saved on the way.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "data"));
  // The committed key script is this run's recording (remade by copying the file named).
  const std::string recorded = test::readFile(folder.path() / "through.keys");
  if (recorded != test::readFile(kThroughScript)) {
    const auto fresh = std::filesystem::path(ZIMBRO_BUILD_DIR) / "tutorial_through.keys";
    test::writeFile(fresh, recorded);
    ADD_FAILURE() << "the pupil's keys changed: see " << fresh << " for " << kThroughScript;
  }
}

TEST(Tutorial, TheKeyScriptThroughEveryLessonEndsInTheGame) {
  test::TempFolder folder;
  const auto p = folder.path();
  const std::string cmd = std::string(ZIMBRO_EXE) + " --headless --tutorial --dir " + p.string() +
                          " --keys " + kThroughScript.string() + " --polls 30000 --text " +
                          (p / "t.txt").string() + " 2>" + (p / "err.txt").string();
  ASSERT_EQ(std::system(cmd.c_str()), 0) << test::readFile(p / "err.txt");
  const std::string grid = test::readFile(p / "t.txt");
  EXPECT_TRUE(shows(grid, "T = Tutorial Game")) << grid;
  EXPECT_FALSE(std::filesystem::exists(p / "data"));
}

// What the screen shows after a short script from the tutorial's start.
std::string gridAfter(const std::string& script, std::uint64_t polls, int* gamesStarted = nullptr,
                      bool tutorialFirst = true) {
  test::TempFolder folder;
  const TutorialRun run = runTutorial(script, polls, tutorialFirst, Way::kReads, folder.path());
  if (gamesStarted) {
    *gamesStarted = run.pupil->gamesStarted();
  }
  return run.endGrid;
}

TEST(Tutorial, NSkipsALessonFromItsTextOrFromTheField) {
  struct Case {
    const char* name;
    const char* script;
  } cases[] = {
      // welcome, then "n" at lesson 1's text
      {"text", "1 #32\n2 n\n"},
      // welcome, lesson 1's text, then "n" on the field
      {"field", "1 #32\n2 #32\n50 n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string grid = gridAfter(c.script, 80);
    EXPECT_EQ(row(grid, 2).substr(1, 11), "2. Steering") << grid;
  }
}

TEST(Tutorial, TheStopKeyLeavesForTheGame) {
  struct Case {
    const char* name;
    const char* script;
  } cases[] = {
      {"welcome", "1 _\n"},
      {"text", "1 #32\n2 _\n"},
      {"field", "1 #32\n2 #32\n50 _\n"},
      {"second lesson's field", "1 #32\n2 n\n3 #32\n60 _\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int games = 0;
    const std::string grid = gridAfter(c.script, 200, &games);
    EXPECT_EQ(games, 2);
    EXPECT_TRUE(shows(grid, "T = Tutorial Game")) << grid;
  }
}

TEST(Tutorial, TheMenusTStartsItInTheSameRun) {
  int games = 0;
  const std::string grid = gridAfter("1 t\n2 #32\n", 5, &games, false);
  EXPECT_EQ(games, 2);
  EXPECT_EQ(row(grid, 2).substr(1, 20), "1. The two companies") << grid;
}

TEST(Tutorial, ADemonstrationThatNoLessonAsksForReadsNothing) {
  test::TempFolder folder;
  // The game's menu, Beginner and a week of play; then the tutorial's text screens.
  const TutorialRun game = runTutorial("1 p\n2 1\n", 3000, false, Way::kReads, folder.path());
  EXPECT_EQ(game.demonstrator->looks(), 0u);
  const TutorialRun texts = runTutorial("1 #32\n", 3000, true, Way::kReads, folder.path());
  EXPECT_EQ(texts.demonstrator->looks(), 0u);
}

TEST(Tutorial, TheMenusTStartsItInTheExecutable) {
  test::TempFolder folder;
  const auto p = folder.path();
  test::writeFile(p / "keys.txt", "1 t\n2 #32\n");
  const std::string cmd = std::string(ZIMBRO_EXE) + " --headless --dir " + p.string() + " --keys " +
                          (p / "keys.txt").string() + " --polls 4 --text " +
                          (p / "t.txt").string() + " 2>" + (p / "err.txt").string();
  ASSERT_EQ(std::system(cmd.c_str()), 0) << test::readFile(p / "err.txt");
  EXPECT_EQ(row(test::readFile(p / "t.txt"), 2).substr(1, 20), "1. The two companies");
}

TEST(Tutorial, TheMenusTStartsItInTheWindowAndItsStopKeyHandsBack) {
  test::TempFolder folder;
  const auto p = folder.path();
  // The menu's tutorial, its welcome and first lesson, the stop key on the field; then the
  // game afresh: its menu, Beginner, and the stop key in its first week.
  const std::string script = "1 t\n2 #32\n3 #32\n20 _\n21 p\n22 1\n40 _\n";
  test::writeFile(p / "keys.txt", script);
  const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 " +
                          std::string(ZIMBRO_EXE) + " --dir " + p.string() + " --keys " +
                          (p / "keys.txt").string() + " --record " + (p / "rec.txt").string() +
                          " 2>" + (p / "err.txt").string();
  ASSERT_EQ(std::system(cmd.c_str()), 0) << test::readFile(p / "err.txt");
  // Every key was polled where the script put it: by the tutorial, then by the game.
  EXPECT_EQ(test::readKeys(p / "rec.txt"), script);
}

TEST(Tutorial, AKeyDuringTheDoneLineGoesOnAtOnce) {
  // Lesson 1 done by "d" (the piece's first step comes within 20 polls); the done line would
  // stay for two seconds (400 polls), but Space goes on to lesson 2's text at once.
  const std::string grid = gridAfter("1 #32\n2 #32\n3 d\n60 #32\n", 70);
  EXPECT_EQ(row(grid, 2).substr(1, 11), "2. Steering") << grid;
}

TEST(Tutorial, TheSaveKeySavesNothingAndTheWeekGoesOn) {
  test::TempFolder folder;
  const TutorialRun run =
      runTutorial("1 #32\n2 #32\n50 (\n", 400, true, Way::kReads, folder.path());
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "data"));
  // Still the first lesson's field, with its cash lines.
  EXPECT_TRUE(shows(row(run.endGrid, 24), "Cash 1200")) << run.endGrid;
  EXPECT_TRUE(shows(row(run.endGrid, 25), "Move your piece")) << run.endGrid;
}

TEST(Tutorial, AHintAfterAWhileThenTheComputerOffersToShow) {
  struct Case {
    std::uint64_t polls;
    const char* line;
  } cases[] = {{100, "Move your piece"}, {1100, "Tap d once"}, {18015, "d: the piece starts"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.polls);
    const std::string grid = gridAfter("1 #32\n2 #32\n", c.polls);
    EXPECT_TRUE(shows(row(grid, 25), c.line)) << row(grid, 25);
  }
}

TEST(Tutorial, AQuestionMarkAsksTheComputerToShow) {
  struct Case {
    const char* name;
    const char* script;
    std::uint64_t polls;
  } cases[] = {{"on the field", "1 #32\n2 #32\n50 ?\n", 53},
               {"at the lesson's text", "1 #32\n2 ?\n", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The demonstration says what it does as it does it.
    const std::string grid = gridAfter(c.script, c.polls);
    EXPECT_TRUE(shows(row(grid, 25), "d: the piece starts moving right.")) << row(grid, 25);
    EXPECT_TRUE(shows(row(grid, 24), "Cash")) << grid;
  }
}

TEST(Tutorial, WithAQuestionMarkAtEveryLessonAllElevenAreShownByPoll30000) {
  // "?" at each lesson's text and no other key: after each demonstration nobody tries, and
  // the tutorial goes on.
  test::TempFolder folder;
  const TutorialRun run =
      runTutorial("", 30000, true, Way::kOnlyAsks, folder.path(), folder.path() / "rec.keys");
  EXPECT_EQ(run.pupil->lessonsSeen(), everyLesson());
  EXPECT_EQ(run.pupil->gamesStarted(), 2);
  EXPECT_GT(run.pupil->handedBackAt(), 0u);
  EXPECT_TRUE(shows(run.endGrid, "T = Tutorial Game")) << run.endGrid;
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "data"));
  std::cout << "handed back at poll " << run.pupil->handedBackAt() << "\n";
}

TEST(Tutorial, WithNoKeysAtAllALongWaitShowsEveryLessonToTheEnd) {
  test::TempFolder folder;
  const TutorialRun run = runTutorial("", 600000, true, Way::kReads, folder.path());
  EXPECT_EQ(run.pupil->lessonsSeen(), everyLesson());
  EXPECT_EQ(run.pupil->gamesStarted(), 2);
  EXPECT_TRUE(shows(run.endGrid, "T = Tutorial Game")) << run.endGrid;
}

// The demonstration table: each lesson's demonstration does its own task and nothing else on
// the way; the cash moves only by what the task costs.
TEST(Tutorial, EachDemonstrationReachesItsOwnGoalWithNothingElseDone) {
  for (int lesson = 1; lesson <= kLessonCount; ++lesson) {
    SCOPED_TRACE(lesson);
    test::TempFolder folder;
    const TutorialRun run =
        runTutorial("", 40000, true, Way::kAsksToShow, folder.path(), std::nullopt, lesson);
    const State* start = run.pupil->atStart();
    const State* goal = run.pupil->atShown();
    std::string lines;
    for (const std::string& line : run.pupil->linesSeen()) {
      lines += line + "\n";
    }
    ASSERT_TRUE(start && goal) << "no demonstration reached the goal; the lines:\n" << lines;
    EXPECT_TRUE(lessons()[lesson - 1].done(*start, *goal));
    if (lesson >= 10) {
      continue;  // through the week's end: a new week's figures
    }
    const int co = 1;
    const bool docking = lesson == 3, selling = lesson == 6, auction = lesson == 7;
    const bool painting = lesson == 8 || lesson == 9;
    EXPECT_EQ(goal->rufsBought(co) != start->rufsBought(co), docking) << "bought";
    EXPECT_EQ(goal->advertising(co) != start->advertising(co), selling) << "advertised";
    EXPECT_EQ(goal->paint(co) != start->paint(co), auction || painting) << "painted";
    if (!auction) {
      EXPECT_EQ(goal->highBidder, start->highBidder) << "bid";
      EXPECT_EQ(goal->paintPrice, start->paintPrice) << "bid";
    }
    const int spent = start->cash(co) - goal->cash(co);
    if (docking) {
      EXPECT_EQ(spent, goal->rufsBought(co) * goal->costPerRuf(co));
    } else if (selling) {
      EXPECT_EQ(spent, goal->advertising(co) - goal->unitsSold(co) * goal->price(co));
    } else if (auction) {
      EXPECT_GT(spent, 0);
    } else {
      EXPECT_EQ(spent, 0);
    }
    // Company 2 stood by.
    EXPECT_EQ(goal->pieceX[2], start->pieceX[2]);
    EXPECT_EQ(goal->pieceY[2], start->pieceY[2]);
  }
}

}  // namespace
}  // namespace zf
