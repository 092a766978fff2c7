// The screen as PNG, through libpng, written whole or not at all.
#include <png.h>

#include <cstdio>
#include <stdexcept>

#include "host/outputs/outputs.h"

namespace zf {

// `pixels` must hold at least width x height entries, row after row from the top, since the loop
// indexes them unchecked.
void writePng(const std::vector<Rgb>& pixels, int width, int height,
              const std::filesystem::path& file) {
  OutputFile out(file);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // One test covers both failures, because `info` stays null when `png` is null; the destroy call
  // accepts a null `png`.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("libpng could not start");
  }
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  // libpng reports an error by jumping back here. `out` and `row` are built before this point, so
  // the jump skips no destructor.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.abandon();
    out.failed("the picture could not be written whole");
  }
  png_init_io(png, out.stream());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Red lies in bits 16 to 23, green in 8 to 15, blue in 0 to 7, and each cast keeps the low
      // byte: 0x123456 becomes 0x12, 0x34, 0x56.
      const Rgb p = pixels[static_cast<std::size_t>(y) * width + x];
      row[3 * x] = static_cast<png_byte>(p >> 16);
      row[3 * x + 1] = static_cast<png_byte>(p >> 8);
      row[3 * x + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Reached only when no libpng call has jumped out.
  out.commit();
}

void writeScreenPng(const Screen& screen, const std::filesystem::path& file) {
  RgbFrame frame;
  screen.render(frame, true);
  writePng(std::vector<Rgb>(frame.begin(), frame.end()), kScreenWidth, kScreenHeight, file);
}

}  // namespace zf
