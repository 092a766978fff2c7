// Two XOR puts of small images made as one pass over the screen's words (the walking
// buyer's step, Hyam's slide).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#include "platform/screen.h"

namespace zf {
namespace {

// Sixteen screen bytes (two words) as one value: a pair of words is combined with one load
// of each, one XOR of the two images and one store, rather than word by word.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

// The `n` bytes at `screen` (8 or 16) XORed with the images' bytes at `a` and `b`.
template <int n>
void xorBoth(std::uint8_t* screen, const std::uint8_t* a, const std::uint8_t* b) {
  using Value = std::conditional_t<n == 16, Bytes16, std::uint64_t>;
  Value s, i, j;
  std::memcpy(&s, screen, n);
  std::memcpy(&i, a, n);
  std::memcpy(&j, b, n);
  s ^= i ^ j;
  std::memcpy(screen, &s, n);
}

// Two kept images XORed onto the same rows: each screen word of [first, end) is combined
// with both images' pixels at once. `a` and `b` point at the images' pixels for screen
// column `first` of the first row; `words` is kWords when that is not 0.
template <int kWords>
void putBothXor(std::uint8_t* screen, const std::uint8_t* a, std::ptrdiff_t strideA,
                const std::uint8_t* b, std::ptrdiff_t strideB, int words, int height) {
  if constexpr (kWords != 0) {
    words = kWords;
  }
  for (int r = 0; r < height; ++r, screen += kScreenWidth, a += strideA, b += strideB) {
    int w = 0;
    for (; w + 2 <= words; w += 2) {
      xorBoth<16>(screen + 8 * w, a + 8 * w, b + 8 * w);
    }
    if (w < words) {
      xorBoth<8>(screen + 8 * w, a + 8 * w, b + 8 * w);
    }
  }
}

// The width and height of `image` put at (x, y), false where putImage would refuse it.
bool fits(int x, int y, const Image& image, int& width, int& height) {
  if (image.size() < 2 || x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) {
    return false;
  }
  width = static_cast<std::uint16_t>(image[0]) / 2;
  height = static_cast<std::uint16_t>(image[1]);
  return x + width - 1 <= kScreenWidth - 1 && y + height - 1 <= kScreenHeight - 1 &&
         static_cast<std::size_t>(imageWords(width, height)) <= image.size();
}

}  // namespace

void Screen::putImagesXor(int x1, int y1, const Image& first, int x2, int y2, const Image& second) {
  // Both put as one only where nothing could tell: both fit and are kept unpacked already
  // (so that no image kept is taken out or unpacked between them), and lie on the same rows
  // near enough that each image's padding covers every word of the other. Else one by one.
  int wa = 0, ha = 0, wb = 0, hb = 0;
  std::optional<UnpackedRows> a, b;
  const bool one = fits(x1, y1, first, wa, ha) && fits(x2, y2, second, wb, hb) && y1 == y2 &&
                   ha == hb && wa > 0 && wb > 0 && ha > 0 &&
                   (a = unpacked_.keptRowsOf(first.data(), imageWords(wa, ha))) &&
                   (b = unpacked_.keptRowsOf(second.data(), imageWords(wb, hb)));
  const int start = std::min(x1, x2) & ~7, end = (std::max(x1 + wa, x2 + wb) + 7) & ~7;
  constexpr int kPad = UnpackedRows::kPad;
  const bool covered = start >= std::max(x1, x2) - kPad && end <= std::min(x1 + wa, x2 + wb) + kPad;
  if (!one || !covered) {
    putImage(x1, y1, first, PutAction::Xor);
    putImage(x2, y2, second, PutAction::Xor);
    return;
  }
  std::uint8_t* row = pixels_.data() + static_cast<std::size_t>(y1) * kScreenWidth + start;
  const std::uint8_t* pa = a->rows + (kPad - x1 + start);
  const std::uint8_t* pb = b->rows + (kPad - x2 + start);
  const int words = (end - start) / 8;
  switch (words) {
    case 2:
      putBothXor<2>(row, pa, a->stride, pb, b->stride, words, ha);
      break;
    case 3:
      putBothXor<3>(row, pa, a->stride, pb, b->stride, words, ha);
      break;
    default:
      putBothXor<0>(row, pa, a->stride, pb, b->stride, words, ha);
      break;
  }
  changedIn(x1, y1, x1 + wa - 1, y1 + ha - 1);
  changedIn(x2, y2, x2 + wb - 1, y2 + hb - 1);
  lastX_ = x2;
  lastY_ = y2;
}

}  // namespace zf
