// The Monkey Survey of both stores' Synannas.
#include "economy/survey.h"

#include <string>

#include "frame/helpers.h"

namespace zf {

int surveyRating(Real score) {
  // Strict tests in single precision: a score exactly on a threshold stays below it.
  // Anything up to 1.8, however low, is the lowest rating.
  int rating = 1;
  if (score > 1.8f) {
    rating = 2;
  }
  if (score > 1.9f) {
    rating = 3;
  }
  if (score > 2.5f) {
    rating = 4;
  }
  if (score > 2.7f) {
    rating = 5;
  }
  return rating;
}

void showSurvey(Game& g) {
  State& s = g.s;
  Screen& screen = g.m.screen;
  Speaker& speaker = g.m.speaker;
  screen.clearScreen();
  screen.enterTextMode();
  screen.setColours(25, 0, 3);
  screen.locate(6, 16);
  screen.printItems({"Monkey"});
  screen.locate(7, 16);
  screen.printItems({"Survey"});
  speaker.playMusic("mfp1");
  screen.setColours(15, 0, 4);
  screen.locate(2, 2);
  screen.printItems({"Store 1 Synannas     Store 2 Synannas"});

  for (int r = 4; r <= 21; ++r) {
    // A row of suns grows along the bottom, one for each monkey asked.
    screen.setColours(10);
    screen.locate(24, 2 * r - 4);
    screen.printItems({std::string(1, '\x0f')});
    screen.setColours(1);
    speaker.soundTone(FNR(g, 1000) + 70, 0.5f);
    speaker.playMusic("mfp9");
    for (int co = 1; co <= 2; ++co) {
      s.co = static_cast<Int>(co);
      // Each monkey lifts the store's standing by 0.1 to 0.4, so the column scatters
      // around its true quality.
      s.surveyScore = static_cast<Real>(FNR(g, 4)) / 10.0f + s.quality[co];
      s.loopJ = static_cast<Int>(surveyRating(s.surveyScore));
      screen.locate(r, 21 * co - 15);
      screen.printItems({s.rating[s.loopJ], spaces(3)});
    }
  }
  speaker.playMusic("p1p1mb");
}

}  // namespace zf
