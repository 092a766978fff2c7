// The band-limited square wave of the speaker.
#include "host/present/tone_synth.h"

#include <cmath>

namespace zf {
namespace {

constexpr float kVolume = 0.22f * 32767.0f;     // moderate: the speaker was never loud
constexpr float kSlewPerSample = 1.0f / 24.0f;  // half a millisecond from silence to full
constexpr double kPi = 3.14159265358979323846;

// PolyBLEP: the correction that takes the aliasing out of a naive square wave's steps.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

void ToneSynth::add(const ToneSpan& tone) { tones_.push_back(tone); }

float ToneSynth::sampleAt(PitTicks t) {
  while (!tones_.empty() && tones_.front().end <= t) {
    tones_.pop_front();
  }
  int frequency = 0;
  if (!tones_.empty() && tones_.front().start <= t) {
    frequency = tones_.front().frequency;
  }
  if (frequency > 0) {
    lastFrequency_ = frequency;
  }
  const float target = frequency > 0 ? 1.0f : 0.0f;
  if (gain_ < target) {
    gain_ = std::fmin(target, gain_ + kSlewPerSample);
  } else if (gain_ > target) {
    gain_ = std::fmax(target, gain_ - kSlewPerSample);
  }
  if (gain_ <= 0.0f) {
    return 0.0f;
  }
  // After a tone ends its wave runs on at its pitch for the moment the slew takes to fade.
  const int pitch = lastFrequency_;
  const double dt = static_cast<double>(pitch) / kSampleRate;
  double value;
  if (3.0 * pitch >= kSampleRate / 2.0) {
    // Above a third of Nyquist only the fundamental of a square fits: a sine of its size.
    value = 4.0 / kPi * std::sin(2.0 * kPi * phase_);
  } else {
    value = phase_ < 0.5 ? 1.0 : -1.0;
    value += polyBlep(phase_, dt);
    value -= polyBlep(std::fmod(phase_ + 0.5, 1.0), dt);
  }
  phase_ += dt;
  phase_ -= std::floor(phase_);
  return static_cast<float>(value) * gain_;
}

void ToneSynth::render(std::int16_t* out, std::size_t count, std::uint64_t first) {
  for (std::size_t i = 0; i < count; ++i) {
    const float v = sampleAt(sampleTime(first + i)) * kVolume;
    out[i] = static_cast<std::int16_t>(std::lround(v));
  }
}

}  // namespace zf
