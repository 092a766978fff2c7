// The files a run can leave behind: the screen as PNG (or PPM) and the speaker as WAV.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "host/outputs/output_file.h"
#include "host/present/tone_synth.h"
#include "platform/host.h"
#include "platform/screen.h"

namespace zf {

// Writes the 320x200 picture the display shows. Throws std::runtime_error on failure.
void writeScreenPng(const Screen& screen, const std::filesystem::path& file);
// Whether an output's name asks for the screen as PPM (it ends in ".ppm"); a build without
// libpng writes only that.
bool isPpmName(const std::filesystem::path& file);
// Writes the same picture as a binary PPM (P6). Throws std::runtime_error on failure.
void writeScreenPpm(const Screen& screen, const std::filesystem::path& file);
// Writes any RGB picture (0xRRGGBB pixels) as PNG.
void writePng(const std::vector<Rgb>& pixels, int width, int height,
              const std::filesystem::path& file);

// The most sample bytes a WAV file can say it holds: its sizes are 32-bit, and the RIFF size
// counts 36 bytes of header besides the samples.
inline constexpr std::uint64_t kWavDataLimit = 0xFFFFFFFFull - 36 - 1;

// The speaker as a mono 16-bit 48000 Hz WAV, rendered as the run plays, so that only the
// tones still sounding are held. A run whose sound passes `dataLimit` bytes of samples stops
// writing there and fails at the end: a WAV never says a false size.
class WavStream {
 public:
  explicit WavStream(const std::filesystem::path& file, std::uint64_t dataLimit = kWavDataLimit);
  // The next entry of the timeline; every sample before its start is written now.
  void add(const ToneSpan& tone);
  // Renders the rest up to `end` (or the last tone's end, if later), writes the header and puts
  // the file in place. Throws "cannot write FILE: why".
  void finish(PitTicks end);

 private:
  void renderUntil(std::uint64_t sample);
  void emit(const void* bytes, std::size_t count);

  OutputFile out_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> scratch_{nullptr, &std::fclose};
  ToneSynth synth_;
  std::uint64_t dataLimit_;
  std::uint64_t written_ = 0;  // samples
  PitTicks lastEnd_ = 0;
  bool overLimit_ = false;
};

// Renders a whole timeline from time 0 to `end` (for tests and tools).
void writeTimelineWav(const std::vector<ToneSpan>& timeline, PitTicks end,
                      const std::filesystem::path& file);

}  // namespace zf
