// Reading text and grid marks off the screen.
#include "computer/screen_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/font.h"

namespace zf::computer {
namespace {

// Each glyph row spread to the eight pixels it lights: a byte 3 per lit pixel, 0 per dark
// one, so that a row of the screen compares in one step.
using SpreadGlyph = std::array<std::uint64_t, 8>;

const std::array<SpreadGlyph, 256>& spreadGlyphs() {
  static const std::array<SpreadGlyph, 256> table = [] {
    std::array<SpreadGlyph, 256> t{};
    for (int code = 0; code < 256; ++code) {
      const Glyph& glyph = glyphOf(static_cast<std::uint8_t>(code));
      for (int r = 0; r < 8; ++r) {
        std::uint8_t bytes[8];
        for (int x = 0; x < 8; ++x) {
          bytes[x] = (glyph[static_cast<std::size_t>(r)] & (0x80 >> x)) != 0 ? 3 : 0;
        }
        std::memcpy(&t[static_cast<std::size_t>(code)][static_cast<std::size_t>(r)], bytes, 8);
      }
    }
    return t;
  }();
  return table;
}

bool inGrid(int row, int column) {
  return row >= 1 && row <= kTextRows && column >= 1 && column <= kTextColumns;
}

// The glyph rows a graphics cell shows, each row's lit pixels as a byte, packed top row
// first; none when the cell holds anything but colour 3 on black.
std::optional<std::uint64_t> cellPattern(const Screen& screen, int row, int column) {
  const std::uint8_t* at = screen.pixels().data() +
                           static_cast<std::size_t>((row - 1) * 8) * kScreenWidth +
                           static_cast<std::size_t>((column - 1) * 8);
  std::uint64_t pattern = 0;
  for (int r = 0; r < 8; ++r, at += kScreenWidth) {
    // Eight pixels at once: each byte 0 or 3, its low bit gathered into the row's byte
    // (the leftmost pixel into the highest bit).
    std::uint64_t w = 0;
    std::memcpy(&w, at, 8);
    constexpr std::uint64_t kLow = 0x0101010101010101ull;
    if ((w & ~(3 * kLow)) != 0 || ((w ^ (w >> 1)) & kLow) != 0) {
      return std::nullopt;
    }
    pattern = pattern << 8 | (((w & kLow) * 0x8040201008040201ull) >> 56);
  }
  return pattern;
}

std::uint64_t patternOf(char c) {
  const Glyph& glyph = glyphOf(static_cast<std::uint8_t>(c));
  std::uint64_t pattern = 0;
  for (int r = 0; r < 8; ++r) {
    pattern = pattern << 8 | glyph[static_cast<std::size_t>(r)];
  }
  return pattern;
}

// The glyph rows of every character, as cellPattern gives them.
const std::array<std::uint64_t, 256>& glyphPatterns() {
  static const std::array<std::uint64_t, 256> table = [] {
    std::array<std::uint64_t, 256> t{};
    for (int code = 0; code < 256; ++code) {
      t[static_cast<std::size_t>(code)] = patternOf(static_cast<char>(code));
    }
    return t;
  }();
  return table;
}

// What a cell of a number shows: a digit 0..9, 10 for a blank, 11 for a minus, -1 else.
int numberCell(const Screen& screen, int row, int column, CellMemo* memo) {
  if (!screen.graphicsMode()) {
    const std::uint8_t c = screen.cellCharacter(row, column);
    return c >= '0' && c <= '9' ? c - '0' : (c == ' ' ? 10 : (c == '-' ? 11 : -1));
  }
  static const std::array<std::uint64_t, 12> kPatterns = [] {
    std::array<std::uint64_t, 12> p{};
    for (int d = 0; d <= 9; ++d) {
      p[static_cast<std::size_t>(d)] = patternOf(static_cast<char>('0' + d));
    }
    p[10] = patternOf(' ');
    p[11] = patternOf('-');
    return p;
  }();
  const auto shown =
      memo != nullptr ? memo->pattern(screen, row, column) : cellPattern(screen, row, column);
  if (!shown) {
    return -1;
  }
  for (std::size_t i = 0; i < kPatterns.size(); ++i) {
    if (kPatterns[i] == *shown) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

std::optional<std::uint64_t> CellMemo::pattern(const Screen& screen, int row, int column) {
  Kept& k = cells_[static_cast<std::size_t>((row - 1) * kTextColumns + column - 1)];
  if (!k.read || screen.cellChangedAt(row, column) > k.at) {
    const auto shown = cellPattern(screen, row, column);
    k.read = true;
    k.plain = shown.has_value();
    k.pattern = shown.value_or(0);
  }
  k.at = screen.version();
  return k.plain ? std::optional<std::uint64_t>(k.pattern) : std::nullopt;
}

bool cellShows(const Screen& screen, int row, int column, char c, CellMemo* memo) {
  if (!inGrid(row, column)) {
    return false;
  }
  const auto code = static_cast<std::uint8_t>(c);
  if (!screen.graphicsMode()) {
    return screen.cellCharacter(row, column) == code;
  }
  if (memo != nullptr) {
    const auto shown = memo->pattern(screen, row, column);
    return shown && *shown == glyphPatterns()[code];
  }
  const SpreadGlyph& glyph = spreadGlyphs()[code];
  const std::uint8_t* at = screen.pixels().data() +
                           static_cast<std::size_t>((row - 1) * 8) * kScreenWidth +
                           static_cast<std::size_t>((column - 1) * 8);
  for (int r = 0; r < 8; ++r, at += kScreenWidth) {
    std::uint64_t shown = 0;
    std::memcpy(&shown, at, 8);
    if (shown != glyph[static_cast<std::size_t>(r)]) {
      return false;
    }
  }
  return true;
}

bool textAt(const Screen& screen, int row, int column, std::string_view text, CellMemo* memo) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!cellShows(screen, row, column + static_cast<int>(i), text[i], memo)) {
      return false;
    }
  }
  return true;
}

std::optional<int> numberAt(const Screen& screen, int row, int column, int width, CellMemo* memo) {
  int value = 0;
  int digits = 0;
  bool negative = false;
  for (int i = 0; i < width; ++i) {
    const int col = column + i;
    const int cell = inGrid(row, col) ? numberCell(screen, row, col, memo) : -1;
    if (cell >= 0 && cell <= 9) {
      value = value * 10 + cell;
      ++digits;
      continue;
    }
    if (digits > 0) {
      // A number ends at a blank; anything else drawn there may hide more digits.
      if (cell != 10) {
        return std::nullopt;
      }
      break;
    }
    if (!negative && cell == 11) {
      negative = true;
    } else if (negative || cell != 10) {
      return std::nullopt;
    }
  }
  if (digits == 0) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

namespace {

// Where each slot of a field's grid lies among the screen's pixels, worked out by the compiler.
using SlotPlaces = std::array<std::uint32_t, 59>;
constexpr SlotPlaces slotPlacesOf(int company, int xOffset) {
  SlotPlaces places{};
  for (int n = 1; n <= 59; ++n) {
    const Slot s = slotOf(company, xOffset, n);
    places[static_cast<std::size_t>(n - 1)] = static_cast<std::uint32_t>(s.y * kScreenWidth + s.x);
  }
  return places;
}
constexpr std::array<SlotPlaces, 4> kSlotPlaces = {slotPlacesOf(1, 0), slotPlacesOf(1, 71),
                                                   slotPlacesOf(2, 0), slotPlacesOf(2, 71)};

}  // namespace

int gridMarks(const Screen& screen, int company, int xOffset) {
  int n = 0;
  if ((company == 1 || company == 2) && (xOffset == 0 || xOffset == 71)) {
    // A field's grid: every slot lies on the screen, its pixel read where it lies.
    const SlotPlaces& places =
        kSlotPlaces[static_cast<std::size_t>(2 * (company - 1) + (xOffset == 71 ? 1 : 0))];
    const std::uint8_t* pixels = screen.pixels().data();
    while (n < 59 && pixels[places[static_cast<std::size_t>(n)]] != 0) {
      ++n;
    }
    return n;
  }
  while (n < 59) {
    const Slot s = slotOf(company, xOffset, n + 1);
    if (screen.pointColour(s.x, s.y) == 0) {
      break;
    }
    ++n;
  }
  return n;
}

int rufMarkQuality(const Screen& screen, int company, int n) {
  if (n < 1 || n > 59) {
    return 0;
  }
  const Slot s = slotOf(company, 0, n);
  if (screen.pointColour(s.x, s.y) == 0) {
    return 0;
  }
  if (screen.pointColour(s.x, s.y - 1) == 0) {
    return 1;
  }
  return screen.pointColour(s.x + 1, s.y - 1) == 0 ? 2 : 3;
}

}  // namespace zf::computer
