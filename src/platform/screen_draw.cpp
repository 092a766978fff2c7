// Drawing on the graphics screen: lines, boxes, points, paths and the flood fill.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/failure.h"
#include "platform/screen.h"
#include "platform/screen_checks.h"

namespace zf {
namespace {

// Public drawing methods that take a colour call this before they touch a pixel or the pen, so a
// refused colour leaves nothing half drawn.
void requireColour(int colour) {
  if (colour < 0 || colour > 3) {
    fail(failure::kIllegalFunctionCall);
  }
}

using screen_checks::onScreen;

// An end point off the screen is moved to the nearest edge before anything is drawn.
int edgeX(int x) { return std::clamp(x, 0, kScreenWidth - 1); }
int edgeY(int y) { return std::clamp(y, 0, kScreenHeight - 1); }

// Sixteen bits are enough because only points on the screen are pushed.
struct Seed {
  std::int16_t x, y;
};

}  // namespace

// Both ends must already lie on the screen: nothing here checks the points, and callers clamp them
// first. Pen position and drawing colour are left to the caller.
void Screen::lineOnScreen(int x1, int y1, int x2, int y2, int colour) {
  const int dx = x2 - x1, dy = y2 - y1;
  const int adx = std::abs(dx), ady = std::abs(dy);
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  // One pixel per step along the longer axis; the other axis follows the exact line,
  // rounded to the nearer pixel (halves away from the start).
  if (adx >= ady) {
    for (int i = 0; i <= adx; ++i) {
      // Adding adx before dividing by 2 * adx rounds to nearest: for dx 4 and dy 2, step 1 gives
      // (4 + 4) / 8 = 1, so an exact half moves on. When adx is 0 the line is a single point, and
      // the test avoids dividing by zero.
      const int minor = adx == 0 ? 0 : (2 * i * ady + adx) / (2 * adx);
      setPixel(x1 + sx * i, y1 + sy * minor, colour);
    }
  } else {
    for (int i = 0; i <= ady; ++i) {
      const int minor = (2 * i * adx + ady) / (2 * ady);
      setPixel(x1 + sx * minor, y1 + sy * i, colour);
    }
  }
  changedIn(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

void Screen::drawLine(int x1, int y1, int x2, int y2, int colour) {
  requireColour(colour);
  // Each end is clamped by itself, so the slope can change: (0,0)-(639,199) is drawn as
  // (0,0)-(319,199).
  lineOnScreen(edgeX(x1), edgeY(y1), edgeX(x2), edgeY(y2), colour);
  drawColour_ = colour;
  // The pen keeps the unclamped end, and a later drawPath starts from there.
  lastX_ = x2;
  lastY_ = y2;
}

void Screen::drawBox(int x1, int y1, int x2, int y2, int colour) {
  requireColour(colour);
  // Corners may come in any order. A box wholly to the right, say x 400 to 500, collapses onto
  // column 319 rather than vanishing.
  const int left = edgeX(std::min(x1, x2)), right = edgeX(std::max(x1, x2));
  const int top = edgeY(std::min(y1, y2)), bottom = edgeY(std::max(y1, y2));
  for (int x = left; x <= right; ++x) {
    setPixel(x, top, colour);
    setPixel(x, bottom, colour);
  }
  for (int y = top; y <= bottom; ++y) {
    setPixel(left, y, colour);
    setPixel(right, y, colour);
  }
  changedIn(left, top, right, bottom);
  drawColour_ = colour;
  lastX_ = x2;
  lastY_ = y2;
}

void Screen::fillBox(int x1, int y1, int x2, int y2, int colour) {
  requireColour(colour);
  const int left = edgeX(std::min(x1, x2)), right = edgeX(std::max(x1, x2));
  const int top = edgeY(std::min(y1, y2)), bottom = edgeY(std::max(y1, y2));
  for (int y = top; y <= bottom; ++y) {
    std::memset(pixels_.data() + static_cast<std::size_t>(y) * kScreenWidth + left, colour,
                static_cast<std::size_t>(right - left + 1));
  }
  changedIn(left, top, right, bottom);
  drawColour_ = colour;
  lastX_ = x2;
  lastY_ = y2;
}

void Screen::plot(int x, int y, int colour) {
  requireColour(colour);
  // Unlike a line's end, a point off the screen is dropped, not moved to the edge; colour and pen
  // still change.
  if (onScreen(x, y)) {
    setPixel(x, y, colour);
    changedIn(x, y, x, y);
  }
  drawColour_ = colour;
  lastX_ = x;
  lastY_ = y;
}

// This also leaves 0 as the colour of a following drawPath.
void Screen::unplot(int x, int y) { plot(x, y, 0); }

int Screen::pointColour(int x, int y) const {
  if (!onScreen(x, y)) {
    return -1;
  }
  return pixels_[static_cast<std::size_t>(y) * kScreenWidth + x];
}

// Commands take effect as they are read, so strokes before a bad command stay drawn. From
// (100,50), "C2 R10 D5" draws in colour 2 to (110,50), then to (110,55).
void Screen::drawPath(std::string_view path) {
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < path.size() && (path[i] == ' ' || path[i] == ';')) {
      ++i;
    }
  };
  for (skipBlanks(); i < path.size(); skipBlanks()) {
    const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(path[i++])));
    skipBlanks();
    const std::size_t digitsFrom = i;
    long n = 0;
    while (i < path.size() && path[i] >= '0' && path[i] <= '9') {
      n = n * 10 + (path[i] - '0');
      ++i;
      // Tested after each digit, so a long run of digits is refused before n can overflow.
      if (n > 32767) {
        fail(failure::kIllegalFunctionCall);
      }
    }
    if (i == digitsFrom) {
      fail(failure::kIllegalFunctionCall);
    }
    if (command == 'C') {
      requireColour(static_cast<int>(n));
      drawColour_ = static_cast<int>(n);
      continue;
    }
    long toX = lastX_, toY = lastY_;
    switch (command) {
      case 'U':
        toY -= n;
        break;
      case 'D':
        toY += n;
        break;
      case 'R':
        toX += n;
        break;
      default:
        fail(failure::kIllegalFunctionCall);
    }
    // The pen may wander off the screen, but not beyond what a 16-bit coordinate holds.
    if (toX < -32768 || toX > 32767 || toY < -32768 || toY > 32767) {
      fail(failure::kIllegalFunctionCall);
    }
    // Only the drawn ends are clamped: R20 from (310,50) draws to column 319 while the pen goes on
    // to 330.
    lineOnScreen(edgeX(lastX_), edgeY(lastY_), edgeX(static_cast<int>(toX)),
                 edgeY(static_cast<int>(toY)), drawColour_);
    lastX_ = static_cast<int>(toX);
    lastY_ = static_cast<int>(toY);
  }
}

void Screen::floodFill(int x, int y, int paintColour, int borderColour) {
  requireColour(paintColour);
  requireColour(borderColour);
  drawColour_ = paintColour;
  lastX_ = x;
  lastY_ = y;
  if (!onScreen(x, y)) {
    return;
  }
  std::uint8_t* const pix = pixels_.data();
  std::uint8_t* const seen = fillSeen_.data();
  // Marks are kept apart from the pixels because the fill passes through everything but the
  // border, even pixels already in the paint colour; without them it would revisit those forever.
  std::memset(seen, 0, fillSeen_.size());
  const auto border = static_cast<std::uint8_t>(borderColour);
  auto open = [&](std::size_t i) { return !seen[i] && pix[i] != border; };

  // Runs of the fill are found a row at a time; the seeds of runs still to visit wait in a
  // work space of fixed size, as the PC's stack space was.
  std::vector<Seed> work;
  work.reserve(kFillWorkSpace);
  auto push = [&](int sx, int sy) {
    if (static_cast<int>(work.size()) >= kFillWorkSpace) {
      fail(failure::kOutOfMemory);
    }
    work.push_back(Seed{static_cast<std::int16_t>(sx), static_cast<std::int16_t>(sy)});
  };
  if (!open(static_cast<std::size_t>(y) * kScreenWidth + x)) {
    return;
  }
  changed();
  push(x, y);
  while (!work.empty()) {
    const Seed s = work.back();
    work.pop_back();
    const std::size_t rowStart = static_cast<std::size_t>(s.y) * kScreenWidth;
    // Another run may have covered this seed while it waited.
    if (!open(rowStart + s.x)) {
      continue;
    }
    int left = s.x, right = s.x;
    while (left > 0 && open(rowStart + left - 1)) {
      --left;
    }
    while (right < kScreenWidth - 1 && open(rowStart + right + 1)) {
      ++right;
    }
    // The run is marked before its neighbours are searched, so they cannot lead back into it.
    std::memset(seen + rowStart + left, 1, static_cast<std::size_t>(right - left + 1));
    std::memset(pix + rowStart + left, paintColour, static_cast<std::size_t>(right - left + 1));
    for (const int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= kScreenHeight) {
        continue;
      }
      const std::size_t next = static_cast<std::size_t>(ny) * kScreenWidth;
      // Each open stretch beside the run gets one seed: for columns 10 to 20 with border at 15,
      // seeds go to 10 and 16. A stretch reaching past either end is widened when its seed is
      // taken.
      for (int i = left; i <= right; ++i) {
        if (open(next + i)) {
          push(i, ny);
          while (i < right && open(next + i + 1)) {
            ++i;
          }
        }
      }
    }
  }
}

}  // namespace zf
