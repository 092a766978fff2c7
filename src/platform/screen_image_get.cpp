// Images: copying a rectangle of the screen into an Image, its pixels packed four to a byte.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/screen.h"
#include "platform/screen_checks.h"

namespace zf {
namespace {

using screen_checks::onScreen;
using screen_checks::require;

// One packed byte from four pixels (0..3 each) read as a little-endian word, p0 | p1 << 8 |
// p2 << 16 | p3 << 24: the multiply lays copies of the word 30, 20, 10 and 0 bits up, which
// puts p0, p1, p2, p3 side by side in bits 30..24 (p0 highest). The other copies' pixels lie
// at bits 0..21 or above 31, two bits each and never on top of one another, so nothing
// carries into the byte.
std::uint8_t packFour(const std::uint8_t* pixels) {
  std::uint32_t v;
  std::memcpy(&v, pixels, 4);
  return static_cast<std::uint8_t>((v * 0x40100401u) >> 24);
}

}  // namespace

// getImage's rows where the image's bytes lie in its words in order (little-endian words):
// each packed byte is written in place, so an odd byte count leaves the last word's high
// byte as it was by itself.
void Screen::getWholeBytes(int left, int top, int right, int bottom, int rowBytes, Image& image) {
  auto* out = reinterpret_cast<std::uint8_t*>(image.data() + 2);
  const int width = right - left + 1, whole = width / 4, rest = width % 4;
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* row = pixels_.data() + static_cast<std::size_t>(y) * kScreenWidth + left;
    for (int b = 0; b < whole; ++b) {
      out[b] = packFour(row + 4 * b);
    }
    if (rest != 0) {
      // The last byte's pixels past the image's right edge are 0.
      unsigned value = 0;
      for (int p = 0; p < 4; ++p) {
        value = (value << 2) | (p < rest ? row[4 * whole + p] : 0u);
      }
      out[whole] = static_cast<std::uint8_t>(value);
    }
    out += rowBytes;
  }
}

void Screen::getImage(int x1, int y1, int x2, int y2, Image& image) {
  require(onScreen(x1, y1) && onScreen(x2, y2));
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  const int width = right - left + 1, height = bottom - top + 1;
  require(static_cast<std::size_t>(imageWords(width, height)) <= image.size());
  image[0] = static_cast<std::int16_t>(2 * width);
  image[1] = static_cast<std::int16_t>(height);
  const int rowBytes = (2 * width + 7) / 8;
  if constexpr (std::endian::native == std::endian::little) {
    getWholeBytes(left, top, right, bottom, rowBytes, image);
    lastX_ = x2;
    lastY_ = y2;
    return;
  }
  // Bytes go into the words low byte first; an odd byte count leaves the high byte of the
  // last word as it was, exactly as the bytes lie in memory.
  std::size_t k = 0;
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* row = pixels_.data() + static_cast<std::size_t>(y) * kScreenWidth;
    for (int b = 0; b < rowBytes; ++b, ++k) {
      const int x0 = left + 4 * b;
      unsigned value = 0;
      if (x0 + 3 <= right) {
        // A whole byte of the row (all but the last of a row whose width is no multiple of 4).
        value =
            static_cast<unsigned>(row[x0] << 6 | row[x0 + 1] << 4 | row[x0 + 2] << 2 | row[x0 + 3]);
      } else {
        for (int p = 0; p < 4; ++p) {
          const int x = x0 + p;
          value = (value << 2) | (x <= right ? row[x] : 0u);
        }
      }
      auto word = static_cast<std::uint16_t>(image[2 + k / 2]);
      word = (k % 2 == 0) ? static_cast<std::uint16_t>((word & 0xFF00u) | value)
                          : static_cast<std::uint16_t>((word & 0x00FFu) | (value << 8));
      image[2 + k / 2] = static_cast<std::int16_t>(word);
    }
  }
  lastX_ = x2;
  lastY_ = y2;
}

}  // namespace zf
