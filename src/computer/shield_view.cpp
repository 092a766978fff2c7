// The shield read off the screen, seeing through the pieces that are drawn over it.
#include "computer/shield_view.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstring>
#include <vector>

namespace zf::computer {
namespace {

constexpr int kTopY = 53;  // the launch tests the rows 53..76 and 68 columns
constexpr int kBottomY = 76;
constexpr int kWidth = 68;

// The shield area's pixels as they lie under the pieces: the screen, with each piece drawn
// over it (XOR) taken off again.
using Area = std::array<std::uint8_t, static_cast<std::size_t>(kWidth*(kBottomY - kTopY + 1))>;

// The piece's pixels (a sprite held as the PC's words, four pixels a byte, the low byte of
// each word first) taken off the area where they overlap it.
void seeThroughPiece(const Sight& sight, int co, int left, Area& area) {
  const Image* image = sight.pieceImages[sight.pieceFrameB[co] ? 1 : 0];
  if (image == nullptr || image->size() < 2) {
    return;
  }
  const Image& piece = *image;
  const int width = piece[0] / 2;
  const int height = piece[1];
  const int px = sight.pieces[co].x;
  const int py = sight.pieces[co].y;
  const int x0 = std::max(left, px);
  const int x1 = std::min(left + kWidth, px + width);
  const int y0 = std::max(kTopY, py);
  const int y1 = std::min(kBottomY, py + height - 1);
  if (x0 >= x1 || y0 > y1) {
    return;
  }
  const int bytesPerRow = (2 * width + 7) / 8;
  for (int y = y0; y <= y1; ++y) {
    std::uint8_t* out = area.data() + (y - kTopY) * kWidth - left;
    const int rowStart = (y - py) * bytesPerRow;
    for (int x = x0; x < x1; ++x) {
      const int byteIndex = rowStart + (x - px) / 4;
      const std::size_t word = 2 + static_cast<std::size_t>(byteIndex / 2);
      if (word >= piece.size()) {
        continue;
      }
      const auto bits = static_cast<std::uint16_t>(piece[word]);
      const int byte = byteIndex % 2 == 0 ? (bits & 0xFF) : (bits >> 8);
      out[x] ^= static_cast<std::uint8_t>((byte >> (6 - 2 * ((x - px) % 4))) & 3);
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

// The even bits of a word gathered into its low half: bit 2k to bit k.
std::uint64_t evenBits(std::uint64_t x) {
  x &= 0x5555555555555555ull;
  x = (x | x >> 1) & 0x3333333333333333ull;
  x = (x | x >> 2) & 0x0F0F0F0F0F0F0F0Full;
  x = (x | x >> 4) & 0x00FF00FF00FF00FFull;
  x = (x | x >> 8) & 0x0000FFFF0000FFFFull;
  return (x | x >> 16) & 0x00000000FFFFFFFFull;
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
    // Cell c's bit is bit 2c (cells 0..31 in the low word, 32.. in the high one): the even
    // bits gathered, the row's cells are one number, cell c at bit c.
    const std::uint64_t highCells = (std::uint64_t{1} << (shield.columns - 32)) - 1;
    const std::uint64_t rowCells = evenBits(pairLow) | (evenBits(pairHigh) & highCells) << 32;
    shield.bare |= std::bitset<ShieldView::kMaxColumns * ShieldView::kRows>(rowCells)
                   << static_cast<std::size_t>(r * ShieldView::kMaxColumns);
    cells += std::popcount(rowCells);
  }
  shield.bareCount = cells;
  return shield;
}

}  // namespace zf::computer
