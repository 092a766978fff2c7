// The modelled colour display: 320x200 four-colour graphics or 40x25 colour text, with the
// 40x25 text grid laid over the graphics screen, and the drawing and printing services.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/screen_unpacked.h"

namespace zf {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 40;

// A sprite as its words lie in memory: word 0 = 2 x width, word 1 = height, then the packed
// two-bit pixel rows (each row starts on a new byte, leftmost pixel in the two highest bits,
// bytes packed into the words low byte first). The vector's size is the array's room.
using Image = std::vector<std::int16_t>;

// Words an image of w x h pixels needs: 2 + ceil(ceil(2w / 8) x h / 2).
int imageWords(int width, int height);

enum class PutAction { Xor, Pset, Preset, Or, And };

// spaces(n) as a print item: (n mod 40) blanks, with no fit test.
struct Spaces {
  int count = 0;
};
inline Spaces spaces(int n) { return Spaces{n}; }

// One item of printItems: a string, an integer (16-bit), a real, or spaces(n).
struct PrintItem {
  enum class Kind { Text, Integer, Real, Blanks };
  // A text item only refers to its characters: the items live in the list of one call.
  PrintItem(std::string_view s) : kind(Kind::Text), text(s) {}
  PrintItem(const char* s) : kind(Kind::Text), text(s) {}
  PrintItem(const std::string& s) : kind(Kind::Text), text(s) {}
  PrintItem(int v) : kind(Kind::Integer), integer(static_cast<std::int16_t>(v)) {}
  PrintItem(float v) : kind(Kind::Real), real(v) {}
  PrintItem(double v) : kind(Kind::Real), real(static_cast<float>(v)) {}
  PrintItem(Spaces s) : kind(Kind::Blanks), integer(static_cast<std::int16_t>(s.count)) {}
  Kind kind;
  std::string_view text;
  std::int16_t integer = 0;
  float real = 0;
};

// What the host shows: 320x200 RGB pixels (0xRRGGBB), in either mode.
using Rgb = std::uint32_t;
using RgbFrame = std::array<Rgb, kScreenWidth * kScreenHeight>;

class Screen {
 public:
  Screen();

  // --- Screen set-up and text ---------------------------------------------------------
  // To graphics mode; already there: nothing changes. Otherwise: cleared to black, background
  // black with intensity on, cursor to (1, 1), last point (160, 100).
  void enterGraphicsMode();
  // To 40x25 colour text; already there: nothing changes. Otherwise: cleared, white on black,
  // cursor to (1, 1).
  void enterTextMode();
  // Text mode: foreground a (16..31 blinking), background b, border c. Graphics mode: a sets
  // the background colour (a mod 16) and the intensity switch (on for a >= 8). An argument
  // left out keeps its last value.
  void setColours(std::optional<int> a, std::optional<int> b = std::nullopt,
                  std::optional<int> c = std::nullopt);
  void clearScreen();
  void locate(int row, int column);
  void hideCursor();
  // Prints the items, each followed by ";", the last one followed by a newline when asked.
  void printItems(std::initializer_list<PrintItem> items, bool newline = false);
  // The number's digits ("-" before a negative one), no blanks, no fit test, then a newline.
  void writeNumber(std::int16_t value);

  // --- Graphics (pixels; colours 0..3) -------------------------------------------------
  void drawLine(int x1, int y1, int x2, int y2, int colour = 3);
  void drawBox(int x1, int y1, int x2, int y2, int colour = 3);
  void fillBox(int x1, int y1, int x2, int y2, int colour = 3);
  void plot(int x, int y, int colour = 3);
  void unplot(int x, int y);
  // The pixel value 0..3, or -1 off the screen.
  int pointColour(int x, int y) const;
  // C n, U n, D n, R n from the last point; blanks and ";" skipped.
  void drawPath(std::string_view path);
  void floodFill(int x, int y, int paintColour, int borderColour);
  // Copies the rectangle into the image as an Image; its size is the room.
  void getImage(int x1, int y1, int x2, int y2, Image& image);
  void putImage(int x, int y, const Image& image, PutAction action = PutAction::Xor);
  // putImage(x1, y1, first) then putImage(x2, y2, second), both XOR, as one: a small image
  // put away and the next one put a few pixels on (the walking buyer's step), each word of
  // the screen under them read and written once. The screen, its last point and its
  // changes end exactly as after the two puts.
  void putImagesXor(int x1, int y1, const Image& first, int x2, int y2, const Image& second);

  // --- What the host and the tests read ------------------------------------------------
  bool graphicsMode() const { return graphics_; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  int lastPointX() const { return lastX_; }
  int lastPointY() const { return lastY_; }
  int drawingColour() const { return drawColour_; }
  // Graphics mode: the background colour 0..15 and the intensity switch.
  int backgroundColour() const { return background_; }
  bool intensity() const { return intensity_; }
  // Text mode: the current attribute and border (foreground 0..15 with its blink flag).
  int foreground() const { return foreground_; }
  bool blinking() const { return blink_; }
  int textBackground() const { return textBackground_; }
  int border() const { return border_; }
  // Text mode cells (character code, attribute = blink << 7 | background << 4 | foreground),
  // row 1..25 and column 1..40 as for locate; a blank with attribute 0 outside the grid.
  std::uint8_t cellCharacter(int row, int column) const;
  std::uint8_t cellAttribute(int row, int column) const;
  // The picture in RGB; blinking text is shown when blinkOn (blinkLit of the time shown).
  // `wordOf`, when given, turns each of the 16 colours into the pixel word the host shows
  // (a browser's canvas takes its bytes in another order).
  void render(RgbFrame& out, bool blinkOn, Rgb (*wordOf)(Rgb) = nullptr) const;
  // The text grid as 25 lines of 40 characters, each ending in '\n'. Text mode: the
  // characters ('?' outside printable ASCII); graphics mode: each cell read back by its glyph.
  std::string textGrid() const;
  // Grows by one at every change of what the screen shows.
  std::uint64_t version() const { return version_; }
  // Whether anything in the text cells rows row1..row2, columns column1..column2 (as for
  // locate; their 8x8 pixels in graphics mode) may have changed after version `since`: a
  // reader of part of the screen reads it again only then. Every change is seen; a change
  // that leaves the pixels as they were may be seen too.
  bool changedSince(std::uint64_t since, int row1, int column1, int row2, int column2) const {
    for (int r = std::max(row1, 1); r <= std::min(row2, kTextRows); ++r) {
      if (rowChangedAt_[static_cast<std::size_t>(r - 1)] <= since) {
        continue;
      }
      const std::uint64_t* cell =
          cellChangedAt_.data() + static_cast<std::size_t>(r - 1) * kTextColumns;
      for (int c = std::max(column1, 1); c <= std::min(column2, kTextColumns); ++c) {
        if (cell[c - 1] > since) {
          return true;
        }
      }
    }
    return false;
  }
  // The version of the last change in text row `row` (1..25).
  std::uint64_t rowChangedAt(int row) const {
    return rowChangedAt_[static_cast<std::size_t>(row - 1)];
  }
  // The version of the last change of cell (row, column), which must lie in the grid.
  std::uint64_t cellChangedAt(int row, int column) const {
    return cellChangedAt_[static_cast<std::size_t>((row - 1) * kTextColumns + column - 1)];
  }
  // The raw two-bit pixels, one byte each, row by row.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  bool cursorHidden() const { return cursorHidden_; }

  // Pending starts a flood fill may hold at once; a fill needing more runs out of memory.
  static constexpr int kFillWorkSpace = 4096;

 private:
  // A change of the whole screen, or of the pixels in the box (x1, y1)..(x2, y2) on it: the
  // version grows and the cells under the box note it.
  void changed() { changedIn(0, 0, kScreenWidth - 1, kScreenHeight - 1); }
  void changedIn(int x1, int y1, int x2, int y2) {
    // Kept in a register: the cells' stores could otherwise be taken to change version_.
    const std::uint64_t version = ++version_;
    for (int r = y1 >> 3; r <= y2 >> 3; ++r) {
      rowChangedAt_[static_cast<std::size_t>(r)] = version;
      std::uint64_t* cell = cellChangedAt_.data() + static_cast<std::size_t>(r) * kTextColumns;
      for (int c = x1 >> 3; c <= x2 >> 3; ++c) {
        cell[c] = version;
      }
    }
  }
  std::uint8_t attribute() const {
    return static_cast<std::uint8_t>((blink_ ? 0x80 : 0) | textBackground_ << 4 | foreground_);
  }
  // Printing: one character at the cursor, the newline with its scroll, a run of text.
  void putCharacter(std::uint8_t code);
  void newline();
  void scrollUp();
  void printText(std::string_view text);
  void printFitted(std::string_view text);
  void clearCells(int firstRow, int lastRow);
  // Drawing: a line between two points already moved onto the screen.
  void lineOnScreen(int x1, int y1, int x2, int y2, int colour);
  // getImage's packed rows of the checked rectangle, straight into the image's bytes.
  void getWholeBytes(int left, int top, int right, int bottom, int rowBytes, Image& image);
  void setPixel(int x, int y, int colour) {
    pixels_[static_cast<std::size_t>(y) * kScreenWidth + x] = static_cast<std::uint8_t>(colour);
  }

  bool graphics_ = false;
  int row_ = 1, column_ = 1;
  bool cursorHidden_ = false;
  int foreground_ = 7, textBackground_ = 0, border_ = 0;
  bool blink_ = false;
  int background_ = 0;
  bool intensity_ = true;
  int lastX_ = 160, lastY_ = 100;
  int drawColour_ = 3;
  std::vector<std::uint8_t> pixels_;                 // 320x200, values 0..3
  std::vector<std::uint8_t> cellChars_, cellAttrs_;  // 25x40
  std::vector<std::uint8_t> fillSeen_;               // flood fill scratch, 320x200
  UnpackedImages unpacked_;                          // the small images, as last put
  std::uint64_t version_ = 0;
  // The version of each text row's and each text cell's last change.
  std::array<std::uint64_t, kTextRows> rowChangedAt_{};
  std::array<std::uint64_t, kTextRows * kTextColumns> cellChangedAt_{};
};

// Blinking text turns about twice a second, as on the colour display: the display's own rate,
// whichever host shows it. Lit in the first half of each period.
inline constexpr PitTicks kBlinkHalfPeriod = kPitHz * 4 / 15;
constexpr bool blinkLit(PitTicks now) { return (now / kBlinkHalfPeriod) % 2 == 0; }
// The first time after `now` at which the blink turns.
constexpr PitTicks nextBlinkTurn(PitTicks now) {
  return (now / kBlinkHalfPeriod + 1) * kBlinkHalfPeriod;
}

}  // namespace zf
