// The display state: the two modes, the colours, the cursor and the text cells.
#include "platform/screen.h"

#include <algorithm>
#include <cstring>

#include "platform/screen_checks.h"

namespace zf {
namespace {

constexpr std::uint8_t kWhiteOnBlack = 7;

using screen_checks::require;

std::size_t cellIndex(int row, int column) {
  return static_cast<std::size_t>(row - 1) * kTextColumns + (column - 1);
}

}  // namespace

int imageWords(int width, int height) {
  const int rowBytes = (2 * width + 7) / 8;
  return 2 + (rowBytes * height + 1) / 2;
}

// The PC starts in the 40-column text mode the operating system left: a blank screen, white
// on black.
Screen::Screen()
    : pixels_(kScreenWidth * kScreenHeight, 0),
      cellChars_(kTextRows * kTextColumns, ' '),
      cellAttrs_(kTextRows * kTextColumns, kWhiteOnBlack),
      fillSeen_(kScreenWidth * kScreenHeight, 0) {}

void Screen::enterGraphicsMode() {
  if (graphics_) {
    return;
  }
  graphics_ = true;
  std::fill(pixels_.begin(), pixels_.end(), 0);
  background_ = 0;
  intensity_ = true;
  row_ = 1;
  column_ = 1;
  lastX_ = 160;
  lastY_ = 100;
  changed();
}

void Screen::enterTextMode() {
  if (!graphics_) {
    return;
  }
  graphics_ = false;
  foreground_ = 7;
  textBackground_ = 0;
  blink_ = false;
  clearCells(1, kTextRows);
  row_ = 1;
  column_ = 1;
  changed();
}

void Screen::setColours(std::optional<int> a, std::optional<int> b, std::optional<int> c) {
  if (graphics_) {
    // Only the background and the intensity of colours 1..3 exist here; the game never
    // passes more than the first argument in this mode.
    if (a) {
      require(*a >= 0 && *a <= 255);
      background_ = *a % 16;
      intensity_ = *a >= 8;
      changed();
    }
    return;
  }
  require(!a || (*a >= 0 && *a <= 31));
  require(!b || (*b >= 0 && *b <= 7));
  require(!c || (*c >= 0 && *c <= 15));
  if (a) {
    foreground_ = *a % 16;
    blink_ = *a >= 16;
  }
  if (b) {
    textBackground_ = *b;
  }
  if (c && *c != border_) {
    border_ = *c;
    changed();
  }
}

void Screen::clearScreen() {
  if (graphics_) {
    std::memset(pixels_.data(), 0, pixels_.size());  // a byte fill, not one store a pixel
  } else {
    clearCells(1, kTextRows);
  }
  row_ = 1;
  column_ = 1;
  lastX_ = 160;
  lastY_ = 100;
  changed();
}

void Screen::locate(int row, int column) {
  require(row >= 1 && row <= kTextRows && column >= 1 && column <= kTextColumns);
  row_ = row;
  column_ = column;
}

void Screen::hideCursor() { cursorHidden_ = true; }

void Screen::clearCells(int firstRow, int lastRow) {
  const auto from = static_cast<std::ptrdiff_t>(cellIndex(firstRow, 1));
  const auto to = static_cast<std::ptrdiff_t>(cellIndex(lastRow, kTextColumns)) + 1;
  std::fill(cellChars_.begin() + from, cellChars_.begin() + to, ' ');
  std::fill(cellAttrs_.begin() + from, cellAttrs_.begin() + to, attribute());
}

std::uint8_t Screen::cellCharacter(int row, int column) const {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) {
    return ' ';
  }
  return cellChars_[cellIndex(row, column)];
}

std::uint8_t Screen::cellAttribute(int row, int column) const {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) {
    return 0;
  }
  return cellAttrs_[cellIndex(row, column)];
}

}  // namespace zf
