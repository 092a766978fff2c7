// PNG through libpng; the WAV header is small enough to write by hand.
#include "host/outputs.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "host/tone_synth.h"

namespace zf {
namespace {

// Turns a picture or a speaker timeline into a file in one call, and throws std::runtime_error
// when that file cannot be opened. A screen is rendered into an RGB frame and passed to the PNG
// writer, which packs one row at a time for libpng. For sound, every tone goes into one
// synthesiser first, then samples are rendered block by block behind a header whose sizes are
// worked out beforehand. Header fields and samples share one little-endian writer: 48000 (0xBB80)
// in four bytes is 80 BB 00 00.
void putLe(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

}  // namespace

void writePng(const std::vector<Rgb>& pixels, int width, int height,
              const std::filesystem::path& file) {
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
  if (!out) {
    throw std::runtime_error("cannot write " + file.string());
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("libpng could not start");
  }
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  // libpng reports an error by jumping back here with a non-zero value, so this stands before the
  // first writing call. `row` is built above it so that no jump crosses its construction.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot write " + file.string());
  }
  png_init_io(png, out.get());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb p = pixels[static_cast<std::size_t>(y) * width + x];
      // 0x123456 gives the bytes 12, 34 and 56; each cast drops the higher bits.
      row[3 * x] = static_cast<png_byte>(p >> 16);
      row[3 * x + 1] = static_cast<png_byte>(p >> 8);
      row[3 * x + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

void writeScreenPng(const Screen& screen, const std::filesystem::path& file) {
  RgbFrame frame;
  screen.render(frame, true);
  writePng(std::vector<Rgb>(frame.begin(), frame.end()), kScreenWidth, kScreenHeight, file);
}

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
  // The RIFF size leaves out its own first 8 bytes; WAVE (4), the format chunk (24) and the data
  // chunk's header (8) make 36. One second holds 96000 data bytes, so 96036 stands here.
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
  for (std::uint64_t at = 0; at < samples; at += block.size()) {
    // 10000 samples go out as 4800, 4800 and 400.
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
