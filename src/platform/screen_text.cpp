// Printing at the text cursor: the fit test, the number forms, the wrap and the scroll.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/font.h"
#include "platform/numbers.h"
#include "platform/screen.h"

namespace zf {
namespace {

constexpr int kCellSize = 8;
// The scrolling window: rows 1..24. Row 25 stays put, so the game's bottom line survives
// any amount of printing above it.
constexpr int kScrollRows = 24;

// A glyph row as the eight pixels it draws: colour 3 where a bit is set, 0 elsewhere.
using PixelRow = std::array<std::uint8_t, kCellSize>;
const std::array<PixelRow, 256>& glyphRowPixels() {
  static const std::array<PixelRow, 256> table = [] {
    std::array<PixelRow, 256> t{};
    for (int bits = 0; bits < 256; ++bits) {
      for (int x = 0; x < kCellSize; ++x) {
        t[bits][x] = (bits & (0x80 >> x)) ? 3 : 0;
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

void Screen::putCharacter(std::uint8_t code) {
  if (graphics_) {
    // The glyph is drawn in colour 3 over a cleared cell: printing never mixes with the
    // picture under it, and a blank wipes its cell.
    const Glyph& glyph = glyphOf(code);
    const auto& rows = glyphRowPixels();
    std::uint8_t* cell = pixels_.data() +
                         static_cast<std::size_t>((row_ - 1) * kCellSize) * kScreenWidth +
                         (column_ - 1) * kCellSize;
    for (int r = 0; r < kCellSize; ++r, cell += kScreenWidth) {
      std::memcpy(cell, rows[glyph[r]].data(), kCellSize);
    }
  } else {
    const std::size_t i = static_cast<std::size_t>(row_ - 1) * kTextColumns + (column_ - 1);
    cellChars_[i] = code;
    cellAttrs_[i] = attribute();
  }
  changedIn((column_ - 1) * kCellSize, (row_ - 1) * kCellSize, column_ * kCellSize - 1,
            row_ * kCellSize - 1);
  if (column_ == kTextColumns) {
    newline();
  } else {
    ++column_;
  }
}

void Screen::newline() {
  column_ = 1;
  if (row_ >= kScrollRows) {
    scrollUp();
    row_ = kScrollRows;
  } else {
    ++row_;
  }
}

void Screen::scrollUp() {
  if (graphics_) {
    const std::size_t rowPixels = static_cast<std::size_t>(kCellSize) * kScreenWidth;
    std::memmove(pixels_.data(), pixels_.data() + rowPixels, rowPixels * (kScrollRows - 1));
    std::memset(pixels_.data() + rowPixels * (kScrollRows - 1), 0, rowPixels);
  } else {
    std::memmove(cellChars_.data(), cellChars_.data() + kTextColumns,
                 static_cast<std::size_t>(kTextColumns) * (kScrollRows - 1));
    std::memmove(cellAttrs_.data(), cellAttrs_.data() + kTextColumns,
                 static_cast<std::size_t>(kTextColumns) * (kScrollRows - 1));
    clearCells(kScrollRows, kScrollRows);
  }
  changed();
}

void Screen::printText(std::string_view text) {
  for (const char c : text) {
    putCharacter(static_cast<std::uint8_t>(c));
  }
}

void Screen::printFitted(std::string_view text) {
  // An item that would not fit on what is left of the row starts on the next one, unless
  // it already stands at the start of a row.
  const int left = kTextColumns + 1 - column_;
  if (static_cast<int>(text.size()) > left && column_ != 1) {
    newline();
  }
  printText(text);
}

void Screen::printItems(std::initializer_list<PrintItem> items, bool newlineAfter) {
  for (const PrintItem& item : items) {
    switch (item.kind) {
      case PrintItem::Kind::Text:
        printFitted(item.text);
        break;
      case PrintItem::Kind::Integer:
        printFitted(printedChars(item.integer).view());
        break;
      case PrintItem::Kind::Real:
        printFitted(printedChars(item.real).view());
        break;
      case PrintItem::Kind::Blanks: {
        // A negative count prints nothing, as the era's BASIC did for SPC.
        const int count = std::max(0, static_cast<int>(item.integer)) % kTextColumns;
        for (int i = 0; i < count; ++i) {
          putCharacter(' ');
        }
        break;
      }
    }
  }
  if (newlineAfter) {
    newline();
  }
}

void Screen::writeNumber(std::int16_t value) {
  // The printed form without its sign blank and its trailing blank.
  const NumberChars printed = printedChars(value);
  std::string_view text = printed.view();
  text.remove_suffix(1);
  if (text.front() == ' ') {
    text.remove_prefix(1);
  }
  printText(text);
  newline();
}

}  // namespace zf
