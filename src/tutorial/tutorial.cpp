// The tutorial program: its start on the PC, the welcome, the lessons in turn, the goodbye,
// and the hand-back to the game.
#include "tutorial/tutorial.h"

#include "frame/startup.h"
#include "startup/pictures.h"
#include "startup/tables.h"
#include "tutorial/lesson_run.h"
#include "tutorial/lessons.h"
#include "tutorial/text_screen.h"

namespace zf {
namespace {

// The PC made ready as the game makes it, with the game's tables and pictures.
void startTutorialProgram(Game& g) {
  Screen& screen = g.m.screen;
  screen.clearScreen();
  setTuningConstants(g);
  g.m.keyboard.hideKeyLabels();
  screen.hideCursor();
  g.m.keyboard.selectColourDisplay();
  screen.enterGraphicsMode();
  setUpTables(g);
  loadPictures(g);
}

// The demonstrator stands ready for as long as the tutorial runs, however it ends (its last
// screen, or "_", starts the game).
class TutorialRuns {
 public:
  explicit TutorialRuns(Demonstrator* d) : d_(d) {
    if (d_) {
      d_->setTutorialRuns(true);
    }
  }
  ~TutorialRuns() {
    if (d_) {
      d_->setTutorialRuns(false);
    }
  }
  TutorialRuns(const TutorialRuns&) = delete;
  TutorialRuns& operator=(const TutorialRuns&) = delete;

 private:
  Demonstrator* d_;
};

}  // namespace

void runTutorial(Game& g, Demonstrator* demonstrator) {
  const TutorialRuns runs(demonstrator);
  startTutorialProgram(g);
  const State startValues = g.s;
  showTextScreen(g, "", welcomeText(), ScreenKind::kWelcome);
  for (const Lesson& lesson : lessons()) {
    const LessonText& text = lessonText(lesson.id);
    TextAnswer answer = TextAnswer::kGoOn;
    for (std::size_t i = 0; i < text.screens.size() && answer == TextAnswer::kGoOn; ++i) {
      answer = showTextScreen(g, text.title, text.screens[i]);
    }
    if (answer == TextAnswer::kSkip) {
      continue;
    }
    playLesson(g, lesson, startValues, demonstrator, answer == TextAnswer::kShowMe);
  }
  showTextScreen(g, "", goodbyeText(), ScreenKind::kGoodbye);
  leaveTutorial(g);
}

}  // namespace zf
