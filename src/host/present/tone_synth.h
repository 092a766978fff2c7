// Turns the speaker timeline into samples: a band-limited square wave, phase-continuous from
// one tone to the next, with a short slew at the edges of sound so that nothing clicks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/host.h"

namespace zf {

inline constexpr int kSampleRate = 48000;

class ToneSynth {
 public:
  // Appends an entry of the timeline (entries come in time order).
  void add(const ToneSpan& tone);
  // Renders `count` samples starting at sample number `first` (sample n lies at PIT time
  // n x 1193182 / 48000). Calls must follow one another without gaps; entries that have
  // ended are dropped as it goes.
  void render(std::int16_t* out, std::size_t count, std::uint64_t first);
  bool empty() const { return tones_.empty(); }

 private:
  float sampleAt(PitTicks t);

  std::deque<ToneSpan> tones_;
  double phase_ = 0;  // 0..1, carried across tones
  float gain_ = 0;    // slews toward 1 while a tone sounds, toward 0 in silence
  int lastFrequency_ = 0;
};

// The PIT time of sample n.
inline PitTicks sampleTime(std::uint64_t n) { return mulDiv(n, kPitHz, kSampleRate); }

}  // namespace zf
