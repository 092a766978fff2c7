// The Monkey Survey of both stores' Synannas.
#pragma once

#include "frame/game.h"

namespace zf {

// Reads quality, rating; sets co, surveyScore, loopJ. The survey screen of both stores.
void showSurvey(Game& g);

// The rating 1..5 ("Poor" .. "Super") a monkey gives for a score.
int surveyRating(Real score);

}  // namespace zf
