// The speaker timeline as WAV; its header is small enough to write by hand.
#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "host/outputs.h"
#include "host/tone_synth.h"

namespace zf {
namespace {

// Renders tone spans to a 16-bit mono WAV file. Every span goes into the synth first, and the
// sample count comes from `end` alone, so the header carries its sizes before any sample is
// rendered. The samples then follow in blocks.
void putLe(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

}  // namespace

void writeTimelineWav(const std::vector<ToneSpan>& timeline, PitTicks end,
                      const std::filesystem::path& file) {
  ToneSynth synth;
  for (const ToneSpan& t : timeline) {
    synth.add(t);
  }
  const std::uint64_t samples =
      mulDiv(end, kSampleRate, kPitHz);
  std::ofstream out(file, std::ios::binary);
  if (!out) {
    throw std::runtime_error("cannot write " + file.string());
  }
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out the file's first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
  // for the data chunk's header make 36.
  putLe(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  putLe(out, 16, 4);
  putLe(out, 1, 2);  // PCM
  putLe(out, 1, 2);  // mono
  putLe(out, kSampleRate, 4);
  putLe(out, kSampleRate * 2, 4);
  putLe(out, 2, 2);
  putLe(out, 16, 2);
  out.write("data", 4);
  putLe(out, dataBytes, 4);
  std::vector<std::int16_t> block(4800);
  // The last block may be short: 10000 samples go out as 4800, 4800 and 400.
  for (std::uint64_t at = 0; at < samples; at += block.size()) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), samples - at));
    synth.render(block.data(), n, at);
    for (std::size_t i = 0; i < n; ++i) {
      putLe(out, static_cast<std::uint16_t>(block[i]), 2);
    }
  }
  if (!out) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace zf
