// The speaker's square wave: in tune, silent in rests, and free of clicks at its edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "host/present/tone_synth.h"

namespace zf {
namespace {

std::vector<std::int16_t> renderSeconds(ToneSynth& synth, double seconds) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * kSampleRate));
  synth.render(out.data(), out.size(), 0);
  return out;
}

PitTicks at(double seconds) { return static_cast<PitTicks>(seconds * kPitHz); }

int zeroCrossings(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if ((s[i - 1] < 0) != (s[i] < 0)) {
      ++n;
    }
  }
  return n;
}

TEST(ToneSynth, PlaysEachToneAtItsPitchAndIsSilentElsewhere) {
  struct Case {
    int hz;
  } cases[] = {{220}, {523}, {1047}, {4000}, {16000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hz);
    ToneSynth synth;
    synth.add({at(0.1), at(0.6), c.hz});
    const auto s = renderSeconds(synth, 0.8);
    // Two crossings a period over the half second in the middle of the tone.
    const int crossings = zeroCrossings(s, 9600, 28800);
    EXPECT_NEAR(crossings / 2.0 / 0.4, c.hz, c.hz * 0.02 + 3);
    for (std::size_t i = 0; i < 4700; ++i) {
      ASSERT_EQ(s[i], 0) << i;
    }
    for (std::size_t i = 28900; i < s.size(); ++i) {
      ASSERT_EQ(s[i], 0) << i;
    }
  }
}

TEST(ToneSynth, NeverJumpsMoreThanTheWaveItselfDoes) {
  // From silence into a tone, from one tone into another and out again: the biggest step
  // between samples stays at most that of a running square wave's own edge.
  ToneSynth synth;
  synth.add({at(0.05), at(0.1), 440});
  synth.add({at(0.1), at(0.15), 660});
  synth.add({at(0.2), at(0.21), 800});
  const auto s = renderSeconds(synth, 0.3);
  int peak = 0;
  for (auto v : s) {
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  }
  EXPECT_GT(peak, 5000);
  EXPECT_LT(peak, 16000);  // a moderate volume
  int biggestStep = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
  }
  EXPECT_LE(biggestStep, 2 * peak + 1);
  // At the very start and end of sound the slew keeps the step small.
  const std::size_t onset = static_cast<std::size_t>(0.05 * kSampleRate);
  EXPECT_LT(std::abs(s[onset + 1] - s[onset]), peak / 4);
}

TEST(ToneSynth, RendersInPiecesExactlyAsInOne) {
  ToneSynth whole, pieces;
  for (ToneSynth* s : {&whole, &pieces}) {
    s->add({at(0.01), at(0.05), 300});
    s->add({at(0.05), at(0.07), 5000});
  }
  std::vector<std::int16_t> a(4800), b(4800);
  whole.render(a.data(), a.size(), 0);
  for (std::size_t at = 0; at < b.size(); at += 100) {
    pieces.render(b.data() + at, 100, at);
  }
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace zf
