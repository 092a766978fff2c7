// The files a run can leave behind: the screen as PNG and the speaker as WAV.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/host.h"
#include "platform/screen.h"

namespace zf {

// Writes the 320x200 picture the display shows. Throws std::runtime_error on failure.
void writeScreenPng(const Screen& screen, const std::filesystem::path& file);
// Writes any RGB picture (0xRRGGBB pixels) as PNG.
void writePng(const std::vector<Rgb>& pixels, int width, int height,
              const std::filesystem::path& file);
// Renders the speaker timeline from time 0 to `end` into a mono 16-bit 48000 Hz WAV.
void writeTimelineWav(const std::vector<ToneSpan>& timeline, PitTicks end,
                      const std::filesystem::path& file);

}  // namespace zf
