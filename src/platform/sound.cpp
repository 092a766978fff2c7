// The speaker queue: music strings and tones laid out on the platform clock, with the waits
// of the foreground and background music modes.
#include "platform/sound.h"

#include <algorithm>
#include <cmath>

#include "platform/failure.h"

namespace zf {
namespace {

// The top octave, C to B; each octave below halves it.
constexpr int kTopOctave[12] = {4186, 4435, 4699, 4978, 5274, 5588,
                                5920, 6272, 6645, 7040, 7459, 7902};

// Sound units of a length-n note at 120 quarter notes a minute.
std::uint32_t lengthUnits(int n) { return static_cast<std::uint32_t>(139776 / (120 * n)); }

// Note n (1..84) in whole Hz, halves upward.
int noteFrequency(int n) {
  const int octave = (n - 1) / 12;
  const int divisor = 1 << (6 - octave);
  return (2 * kTopOctave[(n - 1) % 12] + divisor) / (2 * divisor);
}

// Reads a music string left to right, skipping what the interpreter skips.
class MusicReader {
 public:
  explicit MusicReader(std::string_view text) : text_(text) {}

  // The next command letter in upper case; false at the end of the string.
  bool command(char& c) {
    skip();
    if (at_ >= text_.size()) {
      return false;
    }
    c = text_[at_++];
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
    return true;
  }

  // The number after a command, which must be there and lie in lo..hi.
  int number(int lo, int hi) {
    skip();
    int value = 0;
    bool any = false;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      // Long runs of digits are out of range anyway; stop counting before int overflows.
      value = std::min(value * 10 + (text_[at_] - '0'), 1000000);
      any = true;
      ++at_;
    }
    if (!any || value < lo || value > hi) {
      fail(failure::kIllegalFunctionCall);
    }
    return value;
  }

 private:
  void skip() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == ';')) {
      ++at_;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

void Speaker::playMusic(std::string_view music) {
  MusicReader reader(music);
  char c = 0;
  while (reader.command(c)) {
    switch (c) {
      case 'M': {
        char mode = 0;
        if (!reader.command(mode)) {
          fail(failure::kIllegalFunctionCall);
        }
        if (mode == 'F') {
          foreground_ = true;
        } else if (mode == 'B') {
          foreground_ = false;
        } else {
          fail(failure::kIllegalFunctionCall);
        }
        break;
      }
      case 'L':
        noteLength_ = reader.number(1, 64);
        break;
      case 'N': {
        const int n = reader.number(0, 84);
        playNote(n == 0 ? 0 : noteFrequency(n), noteLength_);
        break;
      }
      case 'P':
        queue(0, lengthUnits(reader.number(1, 64)));
        break;
      default:
        fail(failure::kIllegalFunctionCall);
    }
  }
}

void Speaker::playNote(int frequency, int length) {
  const std::uint32_t d = lengthUnits(length);
  if (frequency == 0) {
    queue(0, d);
    return;
  }
  // Normal articulation: the note sounds 7/8 of its length and is silent for the rest.
  queue(frequency, std::max<std::uint32_t>(1, 7 * d / 8));
  if (d / 8 > 0) {
    queue(0, d / 8);
  }
}

void Speaker::soundTone(int frequency, float ticks) {
  if (frequency < 37 || frequency > 32767 || !(ticks >= 0.0f && ticks <= 65535.0f)) {
    fail(failure::kIllegalFunctionCall);
  }
  const double units = std::round(static_cast<double>(ticks) * 32.0);
  queue(frequency, std::max<std::uint32_t>(1, static_cast<std::uint32_t>(units)));
}

int Speaker::queued() {
  forget(host_.now());
  return static_cast<int>(timeline_.size());
}

PitTicks Speaker::endOfQueue() { return std::max(host_.now(), lastEnd_); }

void Speaker::forget(PitTicks now) {
  while (!timeline_.empty() && timeline_.front().end <= now) {
    timeline_.pop_front();
  }
}

void Speaker::queue(int frequency, std::uint32_t units) {
  PitTicks now = host_.now();
  if (foreground_) {
    if (lastEnd_ > now) {
      // Waiting on its sound, the game is in a scene of its own (the title, a flight, the
      // week's screens), where fast-forward may hurry it.
      host_.setPlayersSteer(false);
      host_.waitUntil(lastEnd_, false);
      // The game goes on the moment the last sound ends, so a tune played note by note in
      // this mode keeps its rhythm however late the host wakes.
      now = lastEnd_;
    }
  } else {
    forget(now);
    while (timeline_.size() >= static_cast<std::size_t>(kSoundQueueLimit)) {
      const PitTicks room = timeline_[timeline_.size() - kSoundQueueLimit].end;
      host_.setPlayersSteer(false);
      host_.waitUntil(room, false);
      now = std::max(host_.now(), room);
      forget(now);
    }
  }
  forget(now);
  ToneSpan entry;
  entry.start = std::max(now, lastEnd_);
  entry.end = entry.start + static_cast<PitTicks>(units) * kSoundUnit;
  entry.frequency = frequency;
  timeline_.push_back(entry);
  lastEnd_ = entry.end;
  host_.playTone(entry);
}

}  // namespace zf
