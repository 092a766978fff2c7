// One lesson on the field: the game's tick loop with the tutorial watching it.
#include "tutorial/lesson_run.h"

#include <string>

#include "controls/dispatcher.h"
#include "frame/status.h"
#include "frame/tick_loop.h"
#include "platform/failure.h"
#include "tutorial/text_screen.h"

namespace zf {
namespace {

// The line under the field where the tutorial talks during a lesson.
constexpr int kTalkRow = 25;
// Passes of the tick loop (5 ms each): a hint after 30 seconds, the computer shows how after
// 90 seconds without a key, and a done lesson stays on the screen for 2 seconds.
constexpr int kHintAfter = 6000;
constexpr int kShowAfterIdle = 18000;
constexpr int kDoneShownFor = 400;
// A demonstration runs at this fraction of the game's pace: slow steps to follow.
constexpr int kDemoSlowdown = 2;

void tutorialDispatch(Game& g) {
  State& s = g.s;
  const Int tick = s.tick;
  dispatchTick(g);
  if (s.saveRequested == 1) {
    // The tutorial keeps the player's saved game as it is: the key only wipes its notice.
    s.saveRequested = 0;
    s.tick = tick;
    printStatusText(g, 24, 1, std::string(39, ' '));
    showCash(g, 1);
    showCash(g, 2);
  }
}

const PassRoutines kTutorialRoutines = [] {
  PassRoutines r = gameRoutines();
  r.dispatchTick = tutorialDispatch;
  return r;
}();

// A line for the player under the field, while the field is what the screen shows.
void talk(Game& g, std::string_view text) {
  if (g.s.whatIfMode != 0 || !g.m.screen.graphicsMode()) {
    return;
  }
  std::string line(text.substr(0, kLineLength));
  line.resize(39, ' ');
  printStatusText(g, kTalkRow, 1, line);
}

void setUpLesson(Game& g, const Lesson& lesson, const State& startValues) {
  lessonWeek(g, startValues, lesson.weekNumber);
  lesson.setUp(g);
  g.m.keyboard.flushKeyboard();
  talk(g, lessonText(lesson.id).task);
}

void holdDone(Game& g, std::string_view text) {
  talk(g, text);
  for (int pass = 0; pass < kDoneShownFor; ++pass) {
    g.m.pace(Pace::TickLoop);
  }
}

}  // namespace

const PassRoutines& tutorialRoutines() { return kTutorialRoutines; }

LessonEnd playLesson(Game& g, const Lesson& lesson, const State& startValues,
                     Demonstrator* demonstrator, bool showAtOnce) {
  State& s = g.s;
  const LessonText& text = lessonText(lesson.id);
  setUpLesson(g, lesson, startValues);
  State before = s;
  int passes = 0;
  int idle = 0;
  bool showing = false;
  auto show = [&] {
    if (demonstrator && !showing) {
      showing = true;
      demonstrator->show(lesson.bothCompanies);
      talk(g, kShowing);
    }
  };
  if (showAtOnce) {
    show();
  }
  for (;;) {
    if (!lesson.weekEnds && s.tick >= s.weekTicks - 1) {
      restartWeekClock(g);
    }
    try {
      tickPass(g, kTutorialRoutines);
    } catch (const ProgramStop&) {
      // The stop key: in the tutorial it leaves for the game instead of ending the program.
      if (demonstrator) {
        demonstrator->stop();
      }
      leaveTutorial(g);
    } catch (const ProgramRun& run) {
      // A winning flight starts the game afresh; in the tutorial it ends the launch lesson.
      if (run.name != "main") {
        throw;
      }
    }
    const std::string key = s.key;
    if (lesson.done(before, s)) {
      if (demonstrator) {
        demonstrator->stop();
      }
      holdDone(g, showing ? kShown : text.done);
      return showing ? LessonEnd::kShown : LessonEnd::kDone;
    }
    if (key == "n") {
      if (demonstrator) {
        demonstrator->stop();
      }
      return LessonEnd::kSkipped;
    }
    if (lesson.weekEnds && s.weekNumber > before.weekNumber && s.whatIfMode == 0) {
      // The week went by without what the lesson asks: the same field once more.
      setUpLesson(g, lesson, startValues);
      before = s;
      if (showing) {
        talk(g, kShowing);
      }
    }
    idle = key.empty() ? idle + 1 : 0;
    ++passes;
    if (key == "?" || idle >= kShowAfterIdle) {
      show();
    }
    if (passes == kHintAfter && !showing) {
      talk(g, text.hint);
    }
    for (int i = 0; i < (showing ? kDemoSlowdown : 1); ++i) {
      g.m.pace(Pace::TickLoop);
    }
  }
}

}  // namespace zf
