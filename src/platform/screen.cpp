// The display state, printing and drawing (to be built in full).
#include "platform/screen.h"

namespace zf {

int imageWords(int width, int height) {
  const int rowBytes = (2 * width + 7) / 8;
  return 2 + (rowBytes * height + 1) / 2;
}

Screen::Screen()
    : pixels_(kScreenWidth * kScreenHeight, 0),
      cellChars_(kTextRows * kTextColumns, ' '),
      cellAttrs_(kTextRows * kTextColumns, 7) {}

void Screen::enterGraphicsMode() { graphics_ = true; }
void Screen::enterTextMode() { graphics_ = false; }
void Screen::setColours(std::optional<int>, std::optional<int>, std::optional<int>) {}
void Screen::clearScreen() {}
void Screen::locate(int row, int column) { row_ = row; column_ = column; }
void Screen::hideCursor() { cursorHidden_ = true; }
void Screen::printItems(std::initializer_list<PrintItem>, bool) {}
void Screen::writeNumber(std::int16_t) {}
void Screen::drawLine(int, int, int, int, int) {}
void Screen::drawBox(int, int, int, int, int) {}
void Screen::fillBox(int, int, int, int, int) {}
void Screen::plot(int, int, int) {}
void Screen::unplot(int, int) {}
int Screen::pointColour(int, int) const { return 0; }
void Screen::drawPath(std::string_view) {}
void Screen::floodFill(int, int, int, int) {}
void Screen::getImage(int, int, int, int, Image&) {}
void Screen::putImage(int, int, const Image&, PutAction) {}
std::uint8_t Screen::cellCharacter(int, int) const { return ' '; }
std::uint8_t Screen::cellAttribute(int, int) const { return 7; }
void Screen::render(RgbFrame& out, bool) const { out.fill(0); }
std::string Screen::textGrid() const {
  std::string grid;
  for (int r = 0; r < kTextRows; ++r) grid += std::string(kTextColumns, ' ') + "\n";
  return grid;
}

}  // namespace zf
