// One lesson on the field: the player tries, the tutorial watches the game state, hints,
// shows how when asked, and says when it is done.
#pragma once

#include "frame/game.h"
#include "frame/tick_loop.h"
#include "tutorial/demonstrator.h"
#include "tutorial/lessons.h"

namespace zf {

enum class LessonEnd { kDone, kShown, kSkipped };

// Sets the lesson's field up from the start-up's values and plays it until the pupil has
// done it or skipped it with "n". "?" (or a long wait) lets the demonstration do the task;
// at its goal the field is set up afresh for the pupil to try, or Space goes on. With
// `showAtOnce` the demonstration starts straight away. The stop key leaves the tutorial.
LessonEnd playLesson(Game& g, const Lesson& lesson, const State& startValues,
                     Demonstrator* demonstrator, bool showAtOnce);

// The passes of the tutorial's tick loop: the game's own, except that the save key saves
// nothing (and so does not end the week) in the tutorial.
const PassRoutines& tutorialRoutines();

}  // namespace zf
