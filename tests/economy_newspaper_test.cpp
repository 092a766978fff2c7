// The weekly newspaper: the event drawn, its effect, the rule of stars and the ticker.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "economy/newspaper.h"
#include "support/random_draws.h"
#include "support/screen_cells.h"
#include "support/test_host.h"

namespace zf {
namespace {

using test::cells;
using test::drawFrom;

const char* const kHeadlines[7] = {"",
                                   "Monkey Grant! $50 to you both.",
                                   "Ruf Shortage! Rufs will be expensive.",
                                   "Clear sky. No Zinger Storms next week.",
                                   "Monkey holiday. Few buyers this week.",
                                   "$100 bonus for both companies.",
                                   "Lower cost paint auction this week."};

// Moves the generator on until the newspaper's FNR(6) will give the event.
void steerToEvent(Random& rng, int event) {
  for (int guard = 0; guard < 1000; ++guard) {
    Random probe = rng;
    if (drawFrom(probe, 6) == event) {
      return;
    }
    rng.next();
  }
  FAIL() << "the generator never gave event " << event;
}

class Newspaper : public ::testing::Test {
 protected:
  Newspaper() {
    for (int e = 1; e <= 6; ++e) {
      s.newsEvent[e] = kHeadlines[e];
    }
    // As the week end leaves them.
    s.stormsAllowed = 1;
    s.rufSurcharge = 0;
    s.buyersPerWeek = 40;
    s.paintBasePrice = 90;
    s.cash(1) = 1200;
    s.cash(2) = -30;
  }
  test::Rig rig;
  State& s = rig.g.s;
};

struct EventCase {
  int event;
  int cash1, cash2, surcharge, storms, paintBase;
};

TEST_F(Newspaper, EachEventTakesEffectAtOnce) {
  const EventCase cases[] = {
      {1, 1250, 20, 0, 1, 90},  // a grant reaches a company in debt too
      {2, 1200, -30, 9, 1, 90}, {3, 1200, -30, 0, 0, 90}, {4, 1200, -30, 0, 1, 90},
      {5, 1300, 70, 0, 1, 90},  {6, 1200, -30, 0, 1, 20},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.event);
    test::Rig fresh;
    State& st = fresh.g.s;
    for (int e = 1; e <= 6; ++e) {
      st.newsEvent[e] = kHeadlines[e];
    }
    st.stormsAllowed = 1;
    st.buyersPerWeek = 40;
    st.paintBasePrice = 90;
    st.cash(1) = 1200;
    st.cash(2) = -30;
    steerToEvent(fresh.m.rng, c.event);
    Random probe = fresh.m.rng;
    drawFrom(probe, 6);
    const Random afterEvent = probe;
    const int holidayBuyers = drawFrom(probe, 10) + 5;

    showNewspaper(fresh.g);
    EXPECT_EQ(st.loopJ, c.event);
    EXPECT_EQ(st.cash(1), c.cash1);
    EXPECT_EQ(st.cash(2), c.cash2);
    EXPECT_EQ(st.rufSurcharge, c.surcharge);
    EXPECT_EQ(st.stormsAllowed, c.storms);
    EXPECT_EQ(st.paintBasePrice, c.paintBase);
    EXPECT_EQ(st.buyersPerWeek, c.event == 4 ? holidayBuyers : 40);
    if (c.event == 4) {
      EXPECT_GE(st.buyersPerWeek, 6);
      EXPECT_LE(st.buyersPerWeek, 15);
      // Exactly the two draws were made.
      EXPECT_EQ(fresh.m.rng.seed(), probe.seed());
    } else {
      // Only the holiday draws its buyers; every other event is the one draw of the week.
      EXPECT_EQ(fresh.m.rng.seed(), afterEvent.seed());
    }
  }
}

TEST_F(Newspaper, GrantsWrapRoundAsEveryFigureDoes) {
  s.cash(1) = 32700;
  steerToEvent(rig.m.rng, 5);
  showNewspaper(rig.g);
  EXPECT_EQ(s.cash(1), -32736);
}

struct TickerCase {
  int event;
  std::string finalRow;  // columns 1..40 of row 12
};

TEST_F(Newspaper, TheTickerEndsAtColumnOneTrailingItsLastCharacter) {
  const TickerCase cases[] = {
      {1, std::string(kHeadlines[1]) + "........" + "  "},
      {3, std::string(kHeadlines[3]) + "  "},
      {6, std::string(kHeadlines[6]) + "..." + "  "},
      {2, std::string(kHeadlines[2]) + ".  "},
  };
  for (const TickerCase& c : cases) {
    SCOPED_TRACE(c.event);
    test::Rig fresh;
    for (int e = 1; e <= 6; ++e) {
      fresh.g.s.newsEvent[e] = kHeadlines[e];
    }
    steerToEvent(fresh.m.rng, c.event);
    showNewspaper(fresh.g);
    const Screen& screen = fresh.m.screen;
    EXPECT_EQ(cells(screen, 12, 1, 40), c.finalRow);
    EXPECT_EQ(screen.cellAttribute(12, 1), 0x07);
  }
}

TEST_F(Newspaper, ShowsTheTitleInItsColoursWithTheRuleAndItsTones) {
  steerToEvent(rig.m.rng, 3);
  const PitTicks start = rig.host.now();
  showNewspaper(rig.g);
  const Screen& screen = rig.m.screen;
  ASSERT_FALSE(screen.graphicsMode());
  EXPECT_EQ(cells(screen, 6, 8, 22), "Monkey Business Weekly");
  EXPECT_EQ(screen.cellAttribute(6, 8), 0x01);
  EXPECT_EQ(screen.border(), 6);
  EXPECT_EQ(screen.foreground(), 7);
  EXPECT_EQ(screen.textBackground(), 0);

  // Thirty-eight 50 Hz tones, one a star, and no other tone.
  int tones = 0;
  for (const ToneSpan& t : rig.host.timeline()) {
    if (t.frequency != 0) {
      EXPECT_EQ(t.frequency, 50);
      ++tones;
    }
  }
  EXPECT_EQ(tones, 38);
  // In the foreground the paper holds the game until its last three whole rests begin,
  // and leaves music in the background afterwards.
  EXPECT_FALSE(rig.m.speaker.foreground());
  EXPECT_GT(rig.host.now() - start, 4 * kPitHz);
}

}  // namespace
}  // namespace zf
