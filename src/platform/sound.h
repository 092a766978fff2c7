// The one-voice speaker of the modelled PC: a queue of tones and rests laid out as a timeline
// on the platform clock, with the foreground and background music modes.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "platform/host.h"

namespace zf {

inline constexpr int kSoundQueueLimit = 256;

class Speaker {
 public:
  explicit Speaker(Host& host) : host_(host) {}

  // Interprets a music string (MF, MB, L n, N n, P n; any case; blanks and ";" skipped) and
  // queues its notes and rests. "Illegal function call" for anything else.
  void playMusic(std::string_view music);
  // One tone of 37..32767 Hz lasting `ticks` clock ticks (x 32 sound units, nearest unit, at
  // least 1), in the current music mode.
  void soundTone(int frequency, float ticks);

  bool foreground() const { return foreground_; }
  int noteLength() const { return noteLength_; }
  // Entries still waiting to sound or sounding at the present time.
  int queued();
  // When the last queued entry ends (the present time if nothing is queued).
  PitTicks endOfQueue();

 private:
  // Queues one entry of `units` sound units (frequency 0 = rest) with the waits of the mode.
  void queue(int frequency, std::uint32_t units);
  // A note or rest of length n (1..64) at the fixed tempo.
  void playNote(int frequency, int length);
  // Drops the entries that have finished by `now`.
  void forget(PitTicks now);

  Host& host_;
  bool foreground_ = true;
  int noteLength_ = 4;
  std::deque<ToneSpan> timeline_;  // entries not yet finished, in time order
  PitTicks lastEnd_ = 0;           // when the last entry ever queued ends
};

}  // namespace zf
