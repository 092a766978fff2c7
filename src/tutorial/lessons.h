// The tutorial's lessons: each one a set-up of the real play field and the goal that tells
// from the game state when the player has done what it teaches.
#pragma once

#include "frame/game.h"
#include "tutorial/lesson_texts.h"

namespace zf {

struct Lesson {
  LessonId id;
  // The week the field shows: week 0 as a game begins; an even week ends without the survey
  // and the launch offer, an odd one with them.
  Int weekNumber;
  // The lesson's field: the week's own set-up, then what the lesson needs placed on it.
  void (*setUp)(Game& g);
  // Done, judged from the state at the lesson's start and the state now.
  bool (*done)(const State& before, const State& now);
  // The week may end during the lesson (otherwise its clock starts over before the end).
  bool weekEnds;
};

// Every lesson, in the order the tutorial gives them.
const Lesson (&lessons())[kLessonCount];

// A new week of the tutorial's game on the screen: the week's own set-up at Beginner level,
// from the values that the start-up left.
void lessonWeek(Game& g, const State& startValues, Int weekNumber);

// The week clock, the count and the buyers go back to the week's start; the week's figures
// stay.
void restartWeekClock(Game& g);

}  // namespace zf
