// The Monkey Survey: the ratings for each store's quality and lift, the draws and the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "economy/survey.h"
#include "support/random_draws.h"
#include "support/screen_cells.h"
#include "support/test_host.h"

namespace zf {
namespace {

using test::cells;
using test::drawFrom;

const char* const kRatings[6] = {"", "Poor", "Fair", "Good", "Great", "Super"};

// A rating as its row shows it: the word and three blanks, in eight cells.
std::string shown(const char* rating) {
  std::string text = std::string(rating) + "   ";
  text.resize(8, ' ');
  return text;
}

struct QualityCase {
  float quality;
  const char* byLift[5];  // the rating for a lift of 0.1 .. 0.4, index 1..4
};

const QualityCase kQualities[] = {
    {2.0f, {"", "Good", "Good", "Good", "Good"}},  {3.0f, {"", "Super", "Super", "Super", "Super"}},
    {1.0f, {"", "Poor", "Poor", "Poor", "Poor"}},  {2.35f, {"", "Good", "Great", "Great", "Super"}},
    {1.75f, {"", "Fair", "Good", "Good", "Good"}},
};

TEST(Survey, EachMonkeyRatesQualityPlusItsLift) {
  for (const QualityCase& one : kQualities) {
    for (const QualityCase& two : kQualities) {
      SCOPED_TRACE(std::to_string(one.quality) + " / " + std::to_string(two.quality));
      test::Rig rig;
      State& s = rig.g.s;
      for (int k = 1; k <= 5; ++k) {
        s.rating[k] = kRatings[k];
      }
      s.quality[1] = one.quality;
      s.quality[2] = two.quality;
      Random probe = rig.m.rng;
      showSurvey(rig.g);
      const Screen& screen = rig.m.screen;

      // For each monkey: the sound's draw first, then company 1's lift, then company 2's.
      std::vector<int> sounds;
      std::set<int> lifts;
      for (int r = 4; r <= 21; ++r) {
        SCOPED_TRACE(r);
        sounds.push_back(drawFrom(probe, 1000) + 70);
        const int lift1 = drawFrom(probe, 4);
        const int lift2 = drawFrom(probe, 4);
        lifts.insert(lift1);
        lifts.insert(lift2);
        EXPECT_EQ(cells(screen, r, 6, 8), shown(one.byLift[lift1]));
        EXPECT_EQ(cells(screen, r, 27, 8), shown(two.byLift[lift2]));
      }
      // Every lift came up, so every entry of the table was seen.
      EXPECT_EQ(lifts.size(), 4u);
      // Nothing else was drawn.
      EXPECT_EQ(rig.m.rng.seed(), probe.seed());

      std::vector<int> played;
      for (const ToneSpan& t : rig.host.timeline()) {
        if (t.frequency != 0) {
          played.push_back(t.frequency);
        }
      }
      EXPECT_EQ(played, sounds);
      EXPECT_EQ(s.quality[1], one.quality);
      EXPECT_EQ(s.quality[2], two.quality);
    }
  }
}

TEST(Survey, ThresholdsAreStrictInSinglePrecision) {
  struct Case {
    float score;
    int rating;
  };
  const Case cases[] = {
      {0.0f, 1},
      {1.5f, 1},
      {1.6f, 1},
      {1.8f, 1},
      {std::nextafter(1.8f, 2.0f), 2},
      {1.9f, 2},
      {1.95f, 3},
      {2.5f, 3},
      {std::nextafter(2.5f, 3.0f), 4},
      {2.7f, 4},
      {std::nextafter(2.7f, 3.0f), 5},
      {3.4f, 5},
      {2.4f + 0.1f, 3},  // the sum rounds to 2.5 exactly, which is not above 2.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    EXPECT_EQ(surveyRating(c.score), c.rating);
  }
}

TEST(Survey, ShowsItsTitlesSunsAndColours) {
  test::Rig rig;
  State& s = rig.g.s;
  for (int k = 1; k <= 5; ++k) {
    s.rating[k] = kRatings[k];
  }
  s.quality[1] = s.quality[2] = 2.0f;
  showSurvey(rig.g);
  const Screen& screen = rig.m.screen;
  ASSERT_FALSE(screen.graphicsMode());
  EXPECT_EQ(cells(screen, 6, 16, 6), "Monkey");
  EXPECT_EQ(cells(screen, 7, 16, 6), "Survey");
  EXPECT_EQ(screen.cellAttribute(6, 16), 0x89);  // light blue, blinking, on black
  EXPECT_EQ(cells(screen, 2, 2, 37), "Store 1 Synannas     Store 2 Synannas");
  EXPECT_EQ(screen.cellAttribute(2, 2), 0x0f);
  for (int c = 4; c <= 38; c += 2) {
    EXPECT_EQ(screen.cellCharacter(24, c), 15) << c;
    EXPECT_EQ(screen.cellAttribute(24, c), 0x0a) << c;
    EXPECT_EQ(screen.cellCharacter(24, c + 1), ' ') << c;
  }
  EXPECT_EQ(screen.cellCharacter(24, 2), ' ');
  EXPECT_EQ(screen.cellAttribute(4, 6), 0x01);
  EXPECT_EQ(cells(screen, 21, 6, 7), "Good   ");
  EXPECT_EQ(screen.border(), 4);
  EXPECT_FALSE(rig.m.speaker.foreground());
}

}  // namespace
}  // namespace zf
