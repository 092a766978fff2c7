// The Monkey Survey of both stores' Synannas. (stub until built)
#include "economy/survey.h"

namespace zf {

void showSurvey(Game&) {}

}  // namespace zf
