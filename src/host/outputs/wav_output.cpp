// The speaker timeline as WAV, streamed as the run plays; its header is small enough to write
// by hand, and is written last, when the sizes are known.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "host/outputs/outputs.h"

namespace zf {
namespace {

void putLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

std::string header(std::uint32_t dataBytes) {
  std::string h = "RIFF";
  putLe(h, 36 + dataBytes, 4);
  h += "WAVEfmt ";
  putLe(h, 16, 4);
  putLe(h, 1, 2);  // PCM
  putLe(h, 1, 2);  // mono
  putLe(h, kSampleRate, 4);
  putLe(h, kSampleRate * 2, 4);
  putLe(h, 2, 2);
  putLe(h, 16, 2);
  h += "data";
  putLe(h, dataBytes, 4);
  return h;
}

}  // namespace

WavStream::WavStream(const std::filesystem::path& file, std::uint64_t dataLimit)
    : out_(file), dataLimit_(std::min(dataLimit, kWavDataLimit)) {
  if (out_.inPlace()) {
    // A device or pipe cannot be gone back in: the samples wait in a scratch file until the
    // header can go first.
    scratch_.reset(std::tmpfile());
    if (!scratch_) {
      out_.failed(std::strerror(errno));
    }
  } else {
    // The sizes are not known yet: room for the header now, the header itself at the end.
    out_.write(header(0));
  }
}

void WavStream::emit(const void* bytes, std::size_t count) {
  if (!scratch_) {
    out_.write(bytes, count);
  } else if (std::fwrite(bytes, 1, count, scratch_.get()) != count) {
    const int why = errno;
    out_.abandon();
    out_.failed(std::strerror(why));
  }
}

void WavStream::renderUntil(std::uint64_t sample) {
  const std::uint64_t room = dataLimit_ / 2;
  if (sample > room) {
    overLimit_ = true;
    sample = room;
  }
  std::int16_t block[4800];
  unsigned char bytes[sizeof block];
  while (written_ < sample) {
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(std::size(block), sample - written_));
    synth_.render(block, n, written_);
    for (std::size_t i = 0; i < n; ++i) {
      const auto v = static_cast<std::uint16_t>(block[i]);
      bytes[2 * i] = static_cast<unsigned char>(v & 0xFF);
      bytes[2 * i + 1] = static_cast<unsigned char>(v >> 8);
    }
    emit(bytes, 2 * n);
    written_ += n;
  }
}

void WavStream::add(const ToneSpan& tone) {
  // Every sample before this one lies before the tone's start, so no later tone changes it.
  renderUntil(mulDiv(tone.start, kSampleRate, kPitHz));
  lastEnd_ = std::max(lastEnd_, tone.end);
  if (!overLimit_) {
    synth_.add(tone);
  }
}

void WavStream::finish(PitTicks end) {
  renderUntil(mulDiv(std::max(end, lastEnd_), kSampleRate, kPitHz));
  if (overLimit_) {
    out_.abandon();
    out_.failed("the sound is longer than the " + std::to_string(dataLimit_ / 2 / kSampleRate) +
                " seconds a WAV file can hold");
  }
  const std::string h = header(static_cast<std::uint32_t>(written_ * 2));
  if (scratch_) {
    out_.write(h);
    std::rewind(scratch_.get());
    char bytes[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(bytes, 1, sizeof bytes, scratch_.get())) > 0) {
      out_.write(bytes, n);
    }
    if (std::ferror(scratch_.get())) {
      out_.abandon();
      out_.failed("its scratch file could not be read back");
    }
  } else {
    if (std::fseek(out_.stream(), 0, SEEK_SET) != 0) {
      const int why = errno;
      out_.abandon();
      out_.failed(std::strerror(why));
    }
    out_.write(h);
  }
  out_.commit();
}

void writeTimelineWav(const std::vector<ToneSpan>& timeline, PitTicks end,
                      const std::filesystem::path& file) {
  WavStream wav(file);
  for (const ToneSpan& t : timeline) {
    wav.add(t);
  }
  wav.finish(end);
}

}  // namespace zf
