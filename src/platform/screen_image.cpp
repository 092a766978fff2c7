// Images: putting an Image onto the screen (getImage, copying one off it, is in
// screen_image_get.cpp).
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/screen.h"
#include "platform/screen_checks.h"

namespace zf {
namespace {

using screen_checks::onScreen;
using screen_checks::require;

// One packed byte as its four pixels, leftmost first, ready to combine four at a time.
using Quad = std::array<std::uint8_t, 4>;
const std::array<Quad, 256>& quads() {
  static const std::array<Quad, 256> table = [] {
    std::array<Quad, 256> t{};
    for (int b = 0; b < 256; ++b) {
      for (int p = 0; p < 4; ++p) {
        t[b][p] = static_cast<std::uint8_t>((b >> (6 - 2 * p)) & 3);
      }
    }
    return t;
  }();
  return table;
}

// Whole words of pixels (one byte each, 0..3) combined at once; every action keeps each
// byte within 0..3.
template <PutAction A, typename Word>
Word combine(Word screen, Word image) {
  if constexpr (A == PutAction::Xor) {
    return static_cast<Word>(screen ^ image);
  } else if constexpr (A == PutAction::Pset) {
    return image;
  } else if constexpr (A == PutAction::Preset) {
    // 3 - v is v with both bits flipped.
    return static_cast<Word>(image ^ static_cast<Word>(0x0303030303030303u));
  } else if constexpr (A == PutAction::Or) {
    return static_cast<Word>(screen | image);
  } else {
    return static_cast<Word>(screen & image);
  }
}

// Puts the rows; every size was checked against the screen and the array beforehand.
template <PutAction A>
void putRows(std::uint8_t* screen, const std::uint8_t* bytes, int width, int height, int rowBytes) {
  const auto& table = quads();
  const int whole = width / 4, rest = width % 4;
  const auto putByte = [&table](std::uint8_t* dst, std::uint8_t byte) {
    std::uint32_t s, i;
    std::memcpy(&s, dst, 4);
    std::memcpy(&i, table[byte].data(), 4);
    s = combine<A>(s, i);
    std::memcpy(dst, &s, 4);
  };
  for (int r = 0; r < height; ++r, screen += kScreenWidth, bytes += rowBytes) {
    std::uint8_t* dst = screen;
    int b = 0;
    // Four bytes a step: a large picture (a ship, 31 bytes a row) spends most of its put on
    // the loop's own counting otherwise.
    for (; b + 4 <= whole; b += 4, dst += 16) {
      putByte(dst, bytes[b]);
      putByte(dst + 4, bytes[b + 1]);
      putByte(dst + 8, bytes[b + 2]);
      putByte(dst + 12, bytes[b + 3]);
    }
    for (; b < whole; ++b, dst += 4) {
      putByte(dst, bytes[b]);
    }
    // The last byte's unused pixels lie outside the image and are never touched.
    const Quad& tail = table[rest ? bytes[whole] : 0];
    for (int p = 0; p < rest; ++p) {
      dst[p] = combine<A>(dst[p], tail[p]);
    }
  }
}

// One aligned word of eight pixels of the screen combined with the same eight of the image
// and its padding (`mask` 0xFF over the image).
template <PutAction A>
void putWord(std::uint8_t* screen, const std::uint8_t* pixels, const std::uint8_t* mask) {
  std::uint64_t s, i;
  std::memcpy(&s, screen, 8);
  std::memcpy(&i, pixels, 8);
  if constexpr (A == PutAction::Xor || A == PutAction::Or) {
    s = combine<A>(s, i);
  } else {
    std::uint64_t m;
    std::memcpy(&m, mask, 8);
    s = (s & ~m) | (combine<A>(s, i) & m);
  }
  std::memcpy(screen, &s, 8);
}

// The rows of a put `words` (kWords when it is not 0) eight-pixel words wide, from the
// kept rows' first word of the put (`pixels`, its mask `mask`). The small images span a
// fixed few words (the buyer two or three): those loops are written out whole.
template <PutAction A, int kWords>
void putKeptWords(std::uint8_t* screen, const std::uint8_t* pixels, const std::uint8_t* mask,
                  std::ptrdiff_t stride, int words, int height) {
  if constexpr (kWords != 0) {
    words = kWords;
  }
  for (int r = 0; r < height; ++r, screen += kScreenWidth, pixels += stride) {
    for (int w = 0; w < words; ++w) {
      putWord<A>(screen + 8 * w, pixels + 8 * w, mask + 8 * w);
    }
  }
}

// The same from rows kept unpacked: the screen's row is taken in whole words of eight pixels
// that begin where eight-pixel words of the row begin. Every put then reads and writes
// those same words, so that a word a put has just written (the buyer's last frame, put
// away just before the next one four pixels on) is read back as it was written, at once.
template <PutAction A>
void putKeptRows(std::uint8_t* screen, int x, const UnpackedRows& kept, int width, int height) {
  const int first = x & ~7, end = (x + width + 7) & ~7;
  // pixels[shift + a] is the image's pixel for screen column a of the first row, and its
  // padding beside the image (0, which XOR and OR leave as it is; the mask keeps it for the
  // others).
  const std::ptrdiff_t shift = UnpackedRows::kPad - x;
  std::uint8_t* const to = screen + first;
  const std::uint8_t* const pixels = kept.rows + (shift + first);
  const std::uint8_t* const mask = kept.mask + (shift + first);
  const int words = (end - first) / 8;
  switch (words) {
    case 1:
      putKeptWords<A, 1>(to, pixels, mask, kept.stride, words, height);
      break;
    case 2:
      putKeptWords<A, 2>(to, pixels, mask, kept.stride, words, height);
      break;
    case 3:
      putKeptWords<A, 3>(to, pixels, mask, kept.stride, words, height);
      break;
    default:
      putKeptWords<A, 0>(to, pixels, mask, kept.stride, words, height);
      break;
  }
}

// From the kept rows when there are some, else from the packed bytes.
template <PutAction A>
void putWith(std::uint8_t* row, int x, const std::uint8_t* bytes, const UnpackedRows* kept,
             int width, int height, int rowBytes) {
  if (kept != nullptr) {
    putKeptRows<A>(row, x, *kept, width, height);
  } else {
    putRows<A>(row + x, bytes, width, height, rowBytes);
  }
}

}  // namespace

void Screen::putImage(int x, int y, const Image& image, PutAction action) {
  // The header may come from a file and say anything: every size is checked against the
  // screen and against the array before a single pixel is read or written.
  require(image.size() >= 2 && onScreen(x, y));
  const int width = static_cast<std::uint16_t>(image[0]) / 2;
  const int height = static_cast<std::uint16_t>(image[1]);
  require(x + width - 1 <= kScreenWidth - 1 && y + height - 1 <= kScreenHeight - 1);
  require(static_cast<std::size_t>(imageWords(width, height)) <= image.size());
  lastX_ = x;
  lastY_ = y;
  if (width == 0 || height == 0) {
    return;
  }
  const int rowBytes = (2 * width + 7) / 8;
  const std::uint8_t* bytes = nullptr;
  std::vector<std::uint8_t> unpacked;
  if constexpr (std::endian::native == std::endian::little) {
    bytes = reinterpret_cast<const std::uint8_t*>(image.data() + 2);
  } else {
    const std::size_t byteCount = static_cast<std::size_t>(rowBytes) * height;
    unpacked.resize(byteCount);
    for (std::size_t k = 0; k < byteCount; ++k) {
      const auto word = static_cast<std::uint16_t>(image[2 + k / 2]);
      unpacked[k] = static_cast<std::uint8_t>(k % 2 == 0 ? word & 0xFF : word >> 8);
    }
    bytes = unpacked.data();
  }
  // A small image is combined from its rows kept unpacked since its last put.
  UnpackedRows rows;
  const UnpackedRows* kept = nullptr;
  if (width * height <= UnpackedImages::kMostPixels) {
    rows = unpacked_.rowsOf(image.data(), static_cast<std::size_t>(imageWords(width, height)),
                            bytes, width, height, rowBytes);
    kept = &rows;
  }
  std::uint8_t* row = pixels_.data() + static_cast<std::size_t>(y) * kScreenWidth;
  switch (action) {
    case PutAction::Xor:
      putWith<PutAction::Xor>(row, x, bytes, kept, width, height, rowBytes);
      break;
    case PutAction::Pset:
      putWith<PutAction::Pset>(row, x, bytes, kept, width, height, rowBytes);
      break;
    case PutAction::Preset:
      putWith<PutAction::Preset>(row, x, bytes, kept, width, height, rowBytes);
      break;
    case PutAction::Or:
      putWith<PutAction::Or>(row, x, bytes, kept, width, height, rowBytes);
      break;
    case PutAction::And:
      putWith<PutAction::And>(row, x, bytes, kept, width, height, rowBytes);
      break;
  }
  changedIn(x, y, x + width - 1, y + height - 1);
}

}  // namespace zf
