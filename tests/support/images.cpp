// Plain test images in the image word layout.
#include "support/images.h"

#include <cstdint>
#include <vector>

namespace zf::test {

Image solidImage(int width, int height, int colour) {
  const int rowBytes = (2 * width + 7) / 8;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(rowBytes * height), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The leftmost pixel sits in the two highest bits of its byte.
      const int shift = 6 - 2 * (x % 4);
      bytes[static_cast<std::size_t>(y * rowBytes + x / 4)] |=
          static_cast<std::uint8_t>(colour << shift);
    }
  }
  Image image(static_cast<std::size_t>(2 + (bytes.size() + 1) / 2), 0);
  image[0] = static_cast<std::int16_t>(2 * width);
  image[1] = static_cast<std::int16_t>(height);
  for (std::size_t b = 0; b < bytes.size(); ++b) {
    // Bytes go into the words low byte first.
    auto& word = image[2 + b / 2];
    const auto packed = static_cast<std::uint16_t>(word);
    const auto placed =
        static_cast<std::uint16_t>(b % 2 == 0 ? (packed | bytes[b]) : (packed | (bytes[b] << 8)));
    word = static_cast<std::int16_t>(placed);
  }
  return image;
}

}  // namespace zf::test
