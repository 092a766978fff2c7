// The shield read off the screen, seeing through the pieces that are drawn over it.
#include "computer/shield_view.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace zf::computer {
namespace {

constexpr int kTopY = 53;  // the launch tests the rows 53..76 and 68 columns
constexpr int kBottomY = 76;
constexpr int kWidth = 68;

// Pixel (x, y) of a sprite held as the PC's words, 0 outside it.
int imagePixel(const Image& image, int x, int y) {
  if (image.size() < 2) {
    return 0;
  }
  const int width = image[0] / 2;
  const int height = image[1];
  if (x < 0 || y < 0 || x >= width || y >= height) {
    return 0;
  }
  const int bytesPerRow = (2 * width + 7) / 8;
  const int byteIndex = y * bytesPerRow + x / 4;
  const std::size_t word = 2 + static_cast<std::size_t>(byteIndex / 2);
  if (word >= image.size()) {
    return 0;
  }
  const auto bits = static_cast<std::uint16_t>(image[word]);
  const int byte = byteIndex % 2 == 0 ? (bits & 0xFF) : (bits >> 8);
  return (byte >> (6 - 2 * (x % 4))) & 3;
}

// The shield area's pixels as they lie under the pieces: the screen, with each piece drawn
// over it (XOR) taken off again.
using Area = std::array<std::uint8_t, static_cast<std::size_t>(kWidth*(kBottomY - kTopY + 1))>;

void seeThroughPiece(const Sight& sight, int co, int left, Area& area) {
  const Image* image = sight.pieceImages[sight.pieceFrameB[co] ? 1 : 0];
  if (image == nullptr || image->size() < 2) {
    return;
  }
  const Image& piece = *image;
  const int px = sight.pieces[co].x;
  const int py = sight.pieces[co].y;
  for (int y = std::max(kTopY, py); y <= std::min(kBottomY, py + piece[1] - 1); ++y) {
    for (int x = std::max(left, px); x < std::min(left + kWidth, px + piece[0] / 2); ++x) {
      area[static_cast<std::size_t>((y - kTopY) * kWidth + x - left)] ^=
          static_cast<std::uint8_t>(imagePixel(piece, x - px, y - py));
    }
  }
}

// Eight pixels (bytes 0..3) as eight bits, pixel k at bit k: 1 where the pixel is black.
std::uint64_t bareByte(const std::uint8_t* pixels) {
  constexpr std::uint64_t kLow = 0x0101010101010101ull;
  std::uint64_t w = 0;
  std::memcpy(&w, pixels, 8);
  const std::uint64_t black = ((w | (w >> 1)) & kLow) ^ kLow;
  return (black * 0x0102040810204080ull) >> 56;
}

}  // namespace

bool shieldAreaUnchanged(const Screen& screen, int company, std::vector<std::uint8_t>& last,
                         PartSeen& seen) {
  const int left = 176 * (company - 1) + 41;
  const std::size_t rows = kBottomY - kTopY + 1;
  if (!seen.changed(screen, {cellsUnder(left, kTopY, left + kWidth - 1, kBottomY)}) &&
      last.size() == rows * kWidth) {
    return true;  // nothing drawn there since `last` was taken
  }
  const std::uint8_t* pixels = screen.pixels().data();
  bool same = last.size() == rows * kWidth;
  for (std::size_t r = 0; same && r < rows; ++r) {
    same = std::memcmp(last.data() + r * kWidth,
                       pixels + (kTopY + r) * kScreenWidth + static_cast<std::size_t>(left),
                       kWidth) == 0;
  }
  if (!same) {
    last.resize(rows * kWidth);
    for (std::size_t r = 0; r < rows; ++r) {
      std::memcpy(last.data() + r * kWidth,
                  pixels + (kTopY + r) * kScreenWidth + static_cast<std::size_t>(left), kWidth);
    }
  }
  return same;
}

ShieldView readShield(const Screen& screen, const Sight& sight, int company, bool piecesOnTop) {
  const int left = 176 * (company - 1) + 41;
  Area area;
  const std::uint8_t* pixels = screen.pixels().data();
  for (int y = kTopY; y <= kBottomY; ++y) {
    std::memcpy(area.data() + (y - kTopY) * kWidth,
                pixels + static_cast<std::size_t>(y * kScreenWidth + left), kWidth);
  }
  if (piecesOnTop) {
    seeThroughPiece(sight, 1, left, area);
    seeThroughPiece(sight, 2, left, area);
  }
  ShieldView shield;
  shield.firstX = company == 1 ? 35 : 212;
  shield.columns = company == 1 ? 35 : 34;
  shield.pixels = kWidth * (kBottomY - kTopY + 1);
  // Each row's bare pixels (black ones) as bits, pixel i of the row at bit i: pixels 0..63
  // in the first word, 64..67 in the second; eight pixels are taken at a time.
  constexpr int kRowsRead = kBottomY - kTopY + 1;
  std::array<std::uint64_t, static_cast<std::size_t>(2 * kRowsRead)> bareBits{};
  int barePixels = 0;
  for (int y = 0; y < kRowsRead; ++y) {
    const std::uint8_t* row = area.data() + y * kWidth;
    std::uint64_t low = 0;
    for (int w = 0; w < 8; ++w) {
      low |= bareByte(row + 8 * w) << (8 * w);
    }
    std::uint8_t tail[8] = {1, 1, 1, 1, 1, 1, 1, 1};  // pixels 68..71 lie outside the area
    std::memcpy(tail, row + 64, 4);
    const std::uint64_t high = bareByte(tail);
    bareBits[static_cast<std::size_t>(2 * y)] = low;
    bareBits[static_cast<std::size_t>(2 * y + 1)] = high;
    barePixels += std::popcount(low) + std::popcount(high);
  }
  shield.barePixels = barePixels;
  // The cell whose dot covers a pixel: dots lie at (px + 5, py - 2), 2 x 2, so cell (c, r)
  // holds the pixels 2c - shift and 2c - shift + 1 of rows 2r + 1 and 2r + 2 of the area.
  const int shift = left - 5 - shield.firstX;  // 1 or 0
  int cells = 0;
  for (int r = 0; r < ShieldView::kRows; ++r) {
    const int upper = ShieldView::kFirstY - 2 + 2 * r - kTopY;
    const int lower = upper + 1 <= kBottomY - kTopY ? upper + 1 : upper;
    const auto word = [&bareBits](int y, int half) {
      return bareBits[static_cast<std::size_t>(2 * y + half)];
    };
    const std::uint64_t low = word(upper, 0) | word(lower, 0);
    const std::uint64_t high = word(upper, 1) | word(lower, 1);
    // Bit 2c of the pixels moved up by the shift is pixel 2c - shift; or-ed with the next,
    // it tells whether cell c is bare.
    const std::uint64_t movedLow = low << shift;
    const std::uint64_t movedHigh = high << shift | (shift != 0 ? low >> 63 : 0);
    const std::uint64_t pairLow = movedLow | movedLow >> 1 | movedHigh << 63;
    const std::uint64_t pairHigh = movedHigh | movedHigh >> 1;
    for (int c = 0; c < shield.columns; ++c) {
      const bool bare = ((c < 32 ? pairLow >> (2 * c) : pairHigh >> (2 * c - 64)) & 1) != 0;
      if (bare) {
        shield.bare[static_cast<std::size_t>(r * ShieldView::kMaxColumns + c)] = true;
        ++cells;
      }
    }
  }
  shield.bareCount = cells;
  return shield;
}

}  // namespace zf::computer
