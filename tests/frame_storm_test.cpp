// The Zinger storm: its flash, its ten strikes on the two shields with their draws, the zap
// after each strike, and the music modes around it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "frame/startup.h"
#include "frame/tick_loop.h"
#include "host/headless/headless_host.h"
#include "startup/tables.h"

namespace zf {
namespace {

constexpr int kShieldTop = 58, kShieldBottom = 75;
constexpr int kShieldLeft[2] = {42, 218};
constexpr int kShieldWidth = 60;

// What the screen showed as each tone of the zaps was queued.
struct Heard {
  ToneSpan tone;
  int background;
  bool intensity;
  int struckPixels;
};

int struckPixels(const Screen& screen) {
  int n = 0;
  for (int left : kShieldLeft) {
    for (int y = kShieldTop; y <= kShieldBottom; ++y) {
      for (int x = left; x < left + kShieldWidth; ++x) {
        n += screen.pointColour(x, y) == 0 ? 1 : 0;
      }
    }
  }
  return n;
}

class ListeningHost : public HeadlessHost {
 public:
  ListeningHost() : HeadlessHost(HeadlessOptions{}) {}
  void playTone(const ToneSpan& tone) override {
    HeadlessHost::playTone(tone);
    const Screen& s = *screen();
    heard.push_back({tone, s.backgroundColour(), s.intensity(), struckPixels(s)});
  }
  std::vector<Heard> heard;
};

int draw(Random& rng, int n) {
  return static_cast<int>(std::floor(rng.next() * static_cast<float>(n))) + 1;
}

class Storm : public ::testing::Test {
 protected:
  Storm() {
    setTuningConstants(g);
    setUpTables(g);
    for (int left : kShieldLeft) {
      m.screen.fillBox(left, kShieldTop, left + kShieldWidth - 1, kShieldBottom, 3);
    }
    // A few passes of play move the generator on from its start.
    for (int i = 0; i < 17; ++i) {
      m.rng.next();
    }
    // The strikes as the storm's draws place them: FNR(2), FNR(18), FNR(60) a strike.
    Random oracle = m.rng;
    for (int k = 0; k < 10; ++k) {
      const int d = 176 * draw(oracle, 2) - 176;
      const int y = draw(oracle, 18) + 57;
      const int x = draw(oracle, 60) + d + 41;
      strikes.emplace_back(x, y);
    }
    seedAfter = oracle.seed();
  }

  ListeningHost host;
  Machine m{host};
  Game g{m};
  std::vector<std::pair<int, int>> strikes;
  std::uint32_t seedAfter = 0;
};

TEST_F(Storm, TenStrikesKnockPixelsOffTheShields) {
  g.s.stormsAllowed = 1;
  zingerStorm(g);
  EXPECT_EQ(g.s.stormsAllowed, 0);
  EXPECT_EQ(m.rng.seed(), seedAfter) << "three draws a strike, thirty in all";
  EXPECT_EQ(g.s.fnrN, 60);

  std::set<std::pair<int, int>> distinct(strikes.begin(), strikes.end());
  for (const auto& [x, y] : strikes) {
    EXPECT_EQ(m.screen.pointColour(x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(struckPixels(m.screen), static_cast<int>(distinct.size()));
  bool bothStores = false;
  for (const auto& [x, y] : strikes) {
    bothStores |= (x >= kShieldLeft[1]) != (strikes.front().first >= kShieldLeft[1]);
  }
  EXPECT_TRUE(bothStores) << "FNR(2) chooses the store of each strike";
}

TEST_F(Storm, EachStrikeIsFollowedByItsZap) {
  zingerStorm(g);
  ASSERT_EQ(host.heard.size(), 130u);
  std::set<std::pair<int, int>> struckSoFar;
  for (std::size_t i = 0; i < host.heard.size(); ++i) {
    SCOPED_TRACE(i);
    const Heard& h = host.heard[i];
    EXPECT_EQ(h.tone.frequency, 999 - 70 * static_cast<int>(i % 13));
    EXPECT_EQ(h.tone.end - h.tone.start, 3 * kSoundUnit) << "a tenth of a clock tick";
    if (i > 0) {
      EXPECT_EQ(h.tone.start, host.heard[i - 1].tone.end) << "in the foreground, one by one";
    }
    if (i % 13 == 0) {
      struckSoFar.insert(strikes[i / 13]);
    }
    EXPECT_EQ(h.struckPixels, static_cast<int>(struckSoFar.size()));
  }
}

TEST_F(Storm, TheFlashEndsBlackAndTheFieldColoursReturn) {
  zingerStorm(g);
  ASSERT_FALSE(host.heard.empty());
  for (const Heard& h : host.heard) {
    EXPECT_EQ(h.background, 0);
    EXPECT_FALSE(h.intensity) << "the flash ends on colour 0, intensity off";
  }
  EXPECT_EQ(m.screen.backgroundColour(), 0);
  EXPECT_TRUE(m.screen.intensity());
  EXPECT_FALSE(m.speaker.foreground()) << "music goes back to the background";
}

}  // namespace
}  // namespace zf
