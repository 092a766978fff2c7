// Speed of the services the tick loop calls every pass: a poll of an empty keyboard, and
// queueing a tone (the movement click) in each music mode; plus the real printed form.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/numbers.h"
#include "platform/sound.h"

namespace zf {
namespace {

// A host that only keeps time: waits jump the clock, tones and polls go nowhere, so nothing
// piles up however long the benchmark runs.
class ClockOnlyHost : public Host {
 public:
  void attach(const Screen&, Keyboard&) override {}
  PitTicks now() override { return clock_; }
  void waitUntil(PitTicks until, bool) override { clock_ = until > clock_ ? until : clock_; }
  void beforePoll() override {}
  void afterPoll(Key) override {}
  void playTone(const ToneSpan&) override {}
  std::filesystem::path gameFolder() override { return "."; }
  std::filesystem::path programFolder() override { return "."; }
  void advance(PitTicks t) { clock_ += t; }

 private:
  PitTicks clock_ = 0;
};

void pollKeyEmpty(benchmark::State& state) {
  ClockOnlyHost host;
  Keyboard keyboard(host);
  for (auto _ : state) {
    Key key = keyboard.pollKey();
    benchmark::DoNotOptimize(key);
  }
}
BENCHMARK(pollKeyEmpty);

void pollKeyTyped(benchmark::State& state) {
  ClockOnlyHost host;
  Keyboard keyboard(host);
  for (auto _ : state) {
    keyboard.press(Keystroke::character('w'));
    Key key = keyboard.pollKey();
    benchmark::DoNotOptimize(key);
  }
}
BENCHMARK(pollKeyTyped);

// The movement click in foreground mode: waits (instantly here) for the last click, queues.
void soundToneForeground(benchmark::State& state) {
  ClockOnlyHost host;
  Speaker speaker(host);
  for (auto _ : state) {
    speaker.soundTone(16000, 0.02f);
  }
}
BENCHMARK(soundToneForeground);

// A tone into a background queue that the clock keeps draining, as a tune plays on.
void soundToneBackground(benchmark::State& state) {
  ClockOnlyHost host;
  Speaker speaker(host);
  speaker.playMusic("mb");
  for (auto _ : state) {
    speaker.soundTone(800, 0.02f);
    host.advance(kSoundUnit);
  }
}
BENCHMARK(soundToneBackground);

// A tone into a full background queue: every call waits for the oldest entry to end.
void soundToneFullQueue(benchmark::State& state) {
  ClockOnlyHost host;
  Speaker speaker(host);
  speaker.playMusic("mb");
  for (int i = 0; i < kSoundQueueLimit; ++i) {
    speaker.soundTone(800, 1);
  }
  for (auto _ : state) {
    speaker.soundTone(800, 1);
  }
}
BENCHMARK(soundToneFullQueue);

void playMusicNote(benchmark::State& state) {
  ClockOnlyHost host;
  Speaker speaker(host);
  speaker.playMusic("mbl36");
  for (auto _ : state) {
    speaker.playMusic("n37");
    host.advance(32 * kSoundUnit);
  }
}
BENCHMARK(playMusicNote);

void printedFormOfAReal(benchmark::State& state) {
  float v = 1.983333f;
  for (auto _ : state) {
    std::string text = printedForm(v);
    benchmark::DoNotOptimize(text);
    v += 0.001f;
  }
}
BENCHMARK(printedFormOfAReal);

}  // namespace
}  // namespace zf
