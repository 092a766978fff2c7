// The Zinger storm: its flash, its ten strikes on the two shields with their draws, the zap
// after each strike, and the music modes around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "frame/startup.h"
#include "frame/tick_loop.h"
#include "host/headless/headless_host.h"
#include "startup/tables.h"

namespace zf {
namespace {

// The two shields, the only places a strike may land.
constexpr int kShieldTop = 58, kShieldBottom = 75;
constexpr int kShieldLeft[2] = {42, 218};
constexpr int kShieldWidth = 60;

bool onAShield(int x, int y) {
  for (int left : kShieldLeft) {
    if (x >= left && x < left + kShieldWidth && y >= kShieldTop && y <= kShieldBottom) {
      return true;
    }
  }
  return false;
}

// Every pixel a storm has knocked off a screen that was all colour 3.
std::set<std::pair<int, int>> struckPixels(const Screen& screen) {
  std::set<std::pair<int, int>> struck;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (screen.pointColour(x, y) == 0) {
        struck.emplace(x, y);
      }
    }
  }
  return struck;
}

// What the screen showed as each tone of the zaps was queued.
struct Heard {
  ToneSpan tone;
  int background;
  bool intensity;
  std::size_t struckPixels;
};

class ListeningHost : public HeadlessHost {
 public:
  ListeningHost() : HeadlessHost(HeadlessOptions{}) {}
  void playTone(const ToneSpan& tone) override {
    HeadlessHost::playTone(tone);
    if (!listening) {
      return;
    }
    const Screen& s = *screen();
    heard.push_back({tone, s.backgroundColour(), s.intensity(), struckPixels(s).size()});
  }
  std::vector<Heard> heard;
  bool listening = true;
};

class Storm : public ::testing::Test {
 protected:
  Storm() {
    setTuningConstants(g);
    setUpTables(g);
    paintWholeScreen();
    // A few passes of play move the generator on from its start.
    for (int i = 0; i < 17; ++i) {
      m.rng.next();
    }
  }
  void paintWholeScreen() { m.screen.fillBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, 3); }

  ListeningHost host;
  Machine m{host};
  Game g{m};
};

TEST_F(Storm, TenStrikesKnockPixelsOffTheShields) {
  g.s.stormsAllowed = 1;
  Random thirtyDrawsOn = m.rng;
  for (int i = 0; i < 30; ++i) {
    thirtyDrawsOn.next();
  }
  zingerStorm(g);
  EXPECT_EQ(g.s.stormsAllowed, 0);
  EXPECT_EQ(m.rng.seed(), thirtyDrawsOn.seed()) << "three draws a strike, thirty in all";
  EXPECT_EQ(g.s.fnrN, 60);

  const auto struck = struckPixels(m.screen);
  EXPECT_GE(struck.size(), 1u);
  EXPECT_LE(struck.size(), 10u);
  bool onShield[2] = {false, false};
  for (const auto& [x, y] : struck) {
    EXPECT_TRUE(onAShield(x, y)) << x << "," << y;
    onShield[x >= kShieldLeft[1] ? 1 : 0] = true;
  }
  EXPECT_TRUE(onShield[0] && onShield[1]) << "FNR(2) chooses the store of each strike";
}

// Storm after storm, the strikes fall on both shields, over the whole of each and nowhere else.
TEST_F(Storm, StrikesCoverBothShieldsToTheirEdges) {
  host.listening = false;
  std::set<std::pair<int, int>> everStruck;
  for (int storm = 0; storm < 100; ++storm) {
    paintWholeScreen();
    zingerStorm(g);
    const auto struck = struckPixels(m.screen);
    everStruck.insert(struck.begin(), struck.end());
  }
  int minY = kScreenHeight, maxY = -1;
  for (int store = 0; store < 2; ++store) {
    SCOPED_TRACE(store + 1);
    const int left = kShieldLeft[store];
    int minX = kScreenWidth, maxX = -1;
    for (const auto& [x, y] : everStruck) {
      EXPECT_TRUE(onAShield(x, y)) << x << "," << y;
      if (x >= left && x < left + kShieldWidth) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
    EXPECT_EQ(minX, left);
    EXPECT_EQ(maxX, left + kShieldWidth - 1);
  }
  EXPECT_EQ(minY, kShieldTop);
  EXPECT_EQ(maxY, kShieldBottom);
}

TEST_F(Storm, EachStrikeIsFollowedByItsZap) {
  zingerStorm(g);
  ASSERT_EQ(host.heard.size(), 130u);
  for (std::size_t i = 0; i < host.heard.size(); ++i) {
    SCOPED_TRACE(i);
    const Heard& h = host.heard[i];
    EXPECT_EQ(h.tone.frequency, 999 - 70 * static_cast<int>(i % 13));
    EXPECT_EQ(h.tone.end - h.tone.start, 3 * kSoundUnit) << "a tenth of a clock tick";
    if (i == 0) {
      EXPECT_EQ(h.struckPixels, 1u) << "the first strike comes before the first zap";
      continue;
    }
    EXPECT_EQ(h.tone.start, host.heard[i - 1].tone.end) << "in the foreground, one by one";
    const std::size_t before = host.heard[i - 1].struckPixels;
    if (i % 13 == 0) {
      // A strike, then its zap; a strike on a pixel already struck knocks nothing more off.
      EXPECT_TRUE(h.struckPixels == before || h.struckPixels == before + 1);
    } else {
      EXPECT_EQ(h.struckPixels, before) << "no strike during a zap";
    }
  }
  EXPECT_EQ(host.heard.back().struckPixels, struckPixels(m.screen).size())
      << "nothing after the last zap";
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
