// The lessons' hints, chosen from the field as it is now: each one a step that works when
// it is followed word by word ("Tap a: go left.", "Press s now: ...", "Wait: ...").
#pragma once

#include <string_view>

#include "frame/state.h"
#include "tutorial/lesson_texts.h"

namespace zf {

// The hint for the pupil (company 1) in `lesson`, judged from the field at the lesson's
// start and now.
std::string_view hintFor(LessonId lesson, const State& before, const State& now);

// Why a press of the plunger took nothing where the piece stands ("Not your Ruf", "Come
// closer: ..."), in `lesson`.
std::string_view pressTookNothing(LessonId lesson, const State& now);

}  // namespace zf
