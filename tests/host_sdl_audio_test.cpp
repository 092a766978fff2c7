// The window's audio device is closed through a silence and opened again for the next tone,
// on time: what it plays is what the headless WAV holds. SDL's disk driver writes the
// device's samples to a file, at a real device's pace (each device from the file's start).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "host/present/tone_synth.h"
#include "host/sdl/sdl_parts.h"
#include "support/test_host.h"

namespace zf {
namespace {

// The samples from the first sound to the last.
std::vector<std::int16_t> sounded(const std::vector<std::int16_t>& s) {
  const auto first = std::find_if(s.begin(), s.end(), [](std::int16_t v) { return v != 0; });
  const auto last = std::find_if(s.rbegin(), s.rend(), [](std::int16_t v) { return v != 0; });
  if (first == s.end()) {
    return {};
  }
  return {first, last.base()};
}

bool waitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 300 && !done(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

TEST(SdlAudio, SleepsInSilenceAndWakesForTheNextToneOnTime) {
  test::TempFolder folder;
  const auto file = folder.path() / "device.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  {
    sdl::Clock clock;
    auto audio = sdl::Audio::open(clock);
    ASSERT_TRUE(audio);
    // Nothing to play: the device is closed after a second of silence.
    EXPECT_TRUE(waitFor([&] { return audio->asleep(); }));

    // A tone a tenth of a second from now wakes it; it plays it and sleeps again after.
    const PitTicks start = clock.game() + kPitHz / 10;
    const ToneSpan tone{start, start + kPitHz / 4, 523};
    audio->add(tone);
    EXPECT_FALSE(audio->asleep());
    EXPECT_TRUE(waitFor([&] { return clock.game() > tone.end && audio->asleep(); }));
    // Asleep, the device is closed: the tone opened it a second time.
    EXPECT_EQ(audio->opens(), 2);
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);

  // The device's samples from the tone's first sound equal the headless rendering's: it
  // starts from silence at its phase's start, with no click, none cut and none late.
  const std::string raw = test::readFile(file);
  std::vector<std::int16_t> played(raw.size() / 2);
  std::memcpy(played.data(), raw.data(), played.size() * 2);
  ToneSynth headless;
  const ToneSpan tone{kPitHz / 10, kPitHz / 10 + kPitHz / 4, 523};
  headless.add(tone);
  std::vector<std::int16_t> rendered(static_cast<std::size_t>(kSampleRate / 2));
  headless.render(rendered.data(), rendered.size(), 0);
  const auto want = sounded(rendered);
  const auto got = sounded(played);
  ASSERT_GT(want.size(), static_cast<std::size_t>(kSampleRate / 4));
  // Where the tone's end falls between two samples may differ by one sample.
  ASSERT_NEAR(static_cast<double>(got.size()), static_cast<double>(want.size()), 1.0);
  const std::size_t body = kSampleRate / 4 - 2;
  EXPECT_TRUE(std::equal(want.begin(), want.begin() + body, got.begin()));
}

}  // namespace
}  // namespace zf
