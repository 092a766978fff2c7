// What the display shows: the RGB picture for the host and the text grid read back from it.
#include <array>
#include <cstring>
#include <unordered_map>

#include "platform/font.h"
#include "platform/screen.h"

namespace zf {
namespace {

// The sixteen colours of the PC colour display.
constexpr std::array<Rgb, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr int kCyan = 3, kMagenta = 5, kWhite = 7, kBrighter = 8;

std::uint64_t glyphKey(const Glyph& g) {
  std::uint64_t key = 0;
  for (const std::uint8_t row : g) {
    key = key << 8 | row;
  }
  return key;
}

// Every printable character by its glyph, so a cell of the graphics screen can be read back
// as the character printed into it. The first character with a given glyph wins.
const std::unordered_map<std::uint64_t, char>& charactersByGlyph() {
  static const auto table = [] {
    std::unordered_map<std::uint64_t, char> t;
    for (int c = '!'; c <= '~'; ++c) {
      const std::uint64_t key = glyphKey(glyphOf(static_cast<std::uint8_t>(c)));
      if (key != 0) {
        t.emplace(key, static_cast<char>(c));
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

void Screen::render(RgbFrame& out, bool blinkOn, Rgb (*wordOf)(Rgb)) const {
  std::array<Rgb, 16> palette = kPalette;
  if (wordOf) {
    for (Rgb& colour : palette) {
      colour = wordOf(colour);
    }
  }
  if (graphics_) {
    const int lift = intensity_ ? kBrighter : 0;
    const std::array<Rgb, 4> colours = {palette[background_], palette[kCyan + lift],
                                        palette[kMagenta + lift], palette[kWhite + lift]};
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] = colours[pixels_[i] & 3];
    }
    return;
  }
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const std::size_t cell = static_cast<std::size_t>(row) * kTextColumns + column;
      const std::uint8_t attr = cellAttrs_[cell];
      const Rgb back = palette[(attr >> 4) & 7];
      // A blinking character's glyph is shown only in the lit half of the blink.
      const Rgb fore = (attr & 0x80) && !blinkOn ? back : palette[attr & 15];
      const Glyph& glyph = glyphOf(cellChars_[cell]);
      Rgb* dst = out.data() + static_cast<std::size_t>(row * 8) * kScreenWidth + column * 8;
      for (int r = 0; r < 8; ++r, dst += kScreenWidth) {
        for (int x = 0; x < 8; ++x) {
          dst[x] = (glyph[r] & (0x80 >> x)) ? fore : back;
        }
      }
    }
  }
}

std::string Screen::textGrid() const {
  std::string grid;
  grid.reserve(static_cast<std::size_t>(kTextRows) * (kTextColumns + 1));
  const auto& byGlyph = charactersByGlyph();
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      if (!graphics_) {
        const std::uint8_t c = cellChars_[static_cast<std::size_t>(row) * kTextColumns + column];
        grid += (c >= ' ' && c <= '~') ? static_cast<char>(c) : '?';
        continue;
      }
      // A cell reads as a character only when it holds that glyph exactly, in colour 3 on 0.
      std::uint64_t key = 0;
      bool pure = true;
      const std::uint8_t* src =
          pixels_.data() + static_cast<std::size_t>(row * 8) * kScreenWidth + column * 8;
      for (int r = 0; r < 8; ++r, src += kScreenWidth) {
        std::uint8_t bits = 0;
        for (int x = 0; x < 8; ++x) {
          if (src[x] == 3) {
            bits |= static_cast<std::uint8_t>(0x80 >> x);
          } else if (src[x] != 0) {
            pure = false;
          }
        }
        key = key << 8 | bits;
      }
      if (pure && key == 0) {
        grid += ' ';
      } else if (const auto found = byGlyph.find(key); pure && found != byGlyph.end()) {
        grid += found->second;
      } else {
        grid += '?';
      }
    }
    grid += '\n';
  }
  return grid;
}

}  // namespace zf
