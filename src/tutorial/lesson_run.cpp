// One lesson on the field: the game's tick loop with the tutorial watching it.
#include "tutorial/lesson_run.h"

#include <string>

#include "controls/dispatcher.h"
#include "frame/status.h"
#include "frame/tick_loop.h"
#include "platform/failure.h"
#include "tutorial/hints.h"
#include "tutorial/markers.h"
#include "tutorial/text_screen.h"

namespace zf {
namespace {

// The line under the field where the tutorial talks during a lesson.
constexpr int kTalkRow = 25;
// Passes of the tick loop (5 ms each): hints follow the field after 5 seconds, the computer
// shows how after 90 seconds without a key, a done lesson stays on the screen for 2 seconds
// and so does the answer to a press that took nothing.
constexpr int kHintAfter = 1000;
constexpr int kShowAfterIdle = 18000;
// After a demonstration, 5 seconds without a key go on to the next lesson: a pupil who
// tries touches a key before that.
constexpr int kGoOnAfterIdle = 1000;
constexpr int kDoneShownFor = 400;
constexpr int kAnswerShownFor = 400;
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

// What a press of the pupil's plunger can change: when none of it moved, the press took
// nothing.
struct PressMarks {
  Int cash, rufsHeld, conveyorOn, advertising, sellerOf, pieceY, highBidder, bidTimer;
  bool operator==(const PressMarks&) const = default;
};

PressMarks pressMarks(const State& s) {
  return {s.cash(1),     s.rufsHeld(1), s.conveyorOn[1], s.advertising(1),
          s.sellerOf[1], s.pieceY[1],   s.highBidder,    s.bidTimer};
}

// The lesson's line under the field, written only when it changes.
class TalkLine {
 public:
  void say(Game& g, std::string_view text) {
    if (g.s.whatIfMode != 0 || !g.m.screen.graphicsMode()) {
      return;
    }
    std::string line(text.substr(0, kLineLength));
    line.resize(39, ' ');
    if (line != shown_) {
      printStatusText(g, kTalkRow, 1, line);
      shown_ = line;
    }
  }
  // The screen was drawn afresh.
  void forget() { shown_.clear(); }

 private:
  std::string shown_;
};

// Holds the lesson's last line for a while; any key goes on at once ("_" leaves).
void holdDone(Game& g, TalkLine& talk, std::string_view text) {
  talk.say(g, text);
  g.m.keyboard.flushKeyboard();
  for (int pass = 0; pass < kDoneShownFor; ++pass) {
    const std::string key = g.m.keyboard.pollKey();
    if (key == "_") {
      leaveTutorial(g);
    }
    if (!key.empty()) {
      return;
    }
    g.m.pace(Pace::TickLoop);
  }
}

}  // namespace

const PassRoutines& tutorialRoutines() { return kTutorialRoutines; }

LessonEnd playLesson(Game& g, const Lesson& lesson, const State& startValues,
                     Demonstrator* demonstrator, bool showAtOnce) {
  State& s = g.s;
  const LessonText& text = lessonText(lesson.id);
  TalkLine talk;
  Markers markers;
  State before;
  int passes = 0;        // since the field was set up
  int idle = 0;          // passes without a key
  int answerLeft = 0;    // passes the answer to a press still stays
  bool showing = false;  // the demonstration has the keys
  bool shown = false;    // it has reached the goal once: the pupil tries again
  auto setUp = [&] {
    markers.forget();
    talk.forget();
    lessonWeek(g, startValues, lesson.weekNumber);
    lesson.setUp(g);
    g.m.keyboard.flushKeyboard();
    talk.say(g, shown ? kYourTurn : text.task);
    before = s;
    passes = 0;
    idle = 0;
    answerLeft = 0;
  };
  auto stopShowing = [&] {
    showing = false;
    if (demonstrator) {
      demonstrator->stop();
    }
  };
  auto show = [&] {
    if (demonstrator && !showing) {
      showing = true;
      demonstrator->show(lesson.id);
      talk.say(g, kShowing);
    }
  };
  setUp();
  if (showAtOnce) {
    show();
  }
  for (;;) {
    if (!lesson.weekEnds && s.tick >= s.weekTicks - 1) {
      restartWeekClock(g);
    }
    const PressMarks marks = pressMarks(s);
    try {
      tickPass(g, kTutorialRoutines);
    } catch (const ProgramStop&) {
      // The stop key: in the tutorial it leaves for the game instead of ending the program.
      stopShowing();
      leaveTutorial(g);
    } catch (const ProgramRun& run) {
      // A winning flight starts the game afresh; in the tutorial it ends the launch lesson.
      if (run.name != "main") {
        throw;
      }
    }
    const std::string key = s.key;
    if (lesson.done(before, s)) {
      markers.erase(g);
      if (showing) {
        // Shown: the piece is the pupil's again, on the lesson's field afresh.
        stopShowing();
        holdDone(g, talk, kShown);
        shown = true;
        setUp();
        continue;
      }
      holdDone(g, talk, text.done);
      return shown ? LessonEnd::kShown : LessonEnd::kDone;
    }
    if (key == "n" || (key == " " && shown && !showing)) {
      stopShowing();
      return shown ? LessonEnd::kShown : LessonEnd::kSkipped;
    }
    if (lesson.weekEnds && s.weekNumber > before.weekNumber && s.whatIfMode == 0) {
      // The week went by without what the lesson asks: the same field once more.
      setUp();
      if (showing) {
        talk.say(g, kShowing);
      }
    }
    idle = key.empty() ? idle + 1 : 0;
    ++passes;
    if (shown && !showing && idle >= kGoOnAfterIdle) {
      return LessonEnd::kShown;  // nobody tried after the demonstration: the next lesson
    }
    if (key == "?" || idle >= kShowAfterIdle) {
      show();
    }
    if (key == "s" && !showing && s.whatIfMode == 0 && pressMarks(s) == marks) {
      talk.say(g, pressTookNothing(lesson.id, s));
      answerLeft = kAnswerShownFor;
    }
    if (showing) {
      if (demonstrator && !demonstrator->doing().empty()) {
        talk.say(g, demonstrator->doing());
      }
    } else if (answerLeft > 0) {
      if (--answerLeft == 0 && passes < kHintAfter) {
        talk.say(g, shown ? kYourTurn : text.task);
      }
    } else if (passes >= kHintAfter) {
      talk.say(g, hintFor(lesson.id, before, s));
    }
    markers.update(g, lesson.id);
    for (int i = 0; i < (showing ? kDemoSlowdown : 1); ++i) {
      g.m.pace(Pace::TickLoop);
    }
  }
}

}  // namespace zf
