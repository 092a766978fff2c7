// field_guide: the README's annotated play field. Plays a recorded game on the headless host
// to a moment, then draws the field 3x with labels in the game's own font and leader lines
// to the places a new player must find, taken from the game's state at that moment.
// Usage: field_guide KEYS SECONDS OUT.png
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/outputs/outputs.h"
#include "host/run_game.h"
#include "platform/font.h"

namespace {

constexpr int kScale = 3;
constexpr int kFieldW = 320 * kScale, kFieldH = 200 * kScale;
constexpr int kMarginX = 300, kMarginTop = 110, kMarginBottom = 110;
constexpr int kWidth = kFieldW + 2 * kMarginX, kHeight = kFieldH + kMarginTop + kMarginBottom;
constexpr zf::Rgb kPaper = 0x101018, kInk = 0xFFFF55, kLabel = 0xFFFFFF;
constexpr int kTextScale = 2;  // the 8x8 font at 16x16

struct Canvas {
  std::vector<zf::Rgb> pixels = std::vector<zf::Rgb>(kWidth * kHeight, kPaper);
  void set(int x, int y, zf::Rgb c) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
      pixels[static_cast<std::size_t>(y) * kWidth + x] = c;
    }
  }
  void dot(int x, int y, int r, zf::Rgb c) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        if (dx * dx + dy * dy <= r * r) {
          set(x + dx, y + dy, c);
        }
      }
    }
  }
  // A two-pixel line, stepped along its longer axis.
  void line(int x0, int y0, int x1, int y1, zf::Rgb c) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
      const int x = x0 + (steps ? (x1 - x0) * i / steps : 0);
      const int y = y0 + (steps ? (y1 - y0) * i / steps : 0);
      dot(x, y, 1, c);
    }
  }
  void text(int x, int y, const std::string& s, zf::Rgb c) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      const zf::Glyph& glyph = zf::glyphOf(static_cast<std::uint8_t>(s[i]));
      for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
          if (glyph[row] & (0x80 >> col)) {
            for (int k = 0; k < kTextScale * kTextScale; ++k) {
              set(x + static_cast<int>(i) * 8 * kTextScale + col * kTextScale + k % kTextScale,
                  y + row * kTextScale + k / kTextScale, c);
            }
          }
        }
      }
    }
  }
};

int textWidth(const std::string& s) { return static_cast<int>(s.size()) * 8 * kTextScale; }

// A field pixel's place on the canvas.
int cx(int x) { return kMarginX + x * kScale + kScale / 2; }
int cy(int y) { return kMarginTop + y * kScale + kScale / 2; }

enum class Side { kLeft, kRight, kTop, kBottom };

// A label in a margin, its lines stacked, and a leader line to each field point it names.
void label(Canvas& canvas, Side side, int along, std::vector<std::string> lines,
           std::vector<std::pair<int, int>> points) {
  const int h = static_cast<int>(lines.size()) * 9 * kTextScale;
  int w = 0;
  for (const auto& l : lines) {
    w = std::max(w, textWidth(l));
  }
  int x = 0, y = 0, ax = 0, ay = 0;  // the text's corner and the leader's start
  switch (side) {
    case Side::kLeft:
      x = kMarginX - 16 - w;
      y = along - h / 2;
      ax = kMarginX - 8;
      ay = along;
      break;
    case Side::kRight:
      x = kMarginX + kFieldW + 16;
      y = along - h / 2;
      ax = x - 8;
      ay = along;
      break;
    case Side::kTop:
      x = along - w / 2;
      y = kMarginTop - 14 - h;
      ax = along;
      ay = kMarginTop - 8;
      break;
    case Side::kBottom:
      x = along - w / 2;
      y = kMarginTop + kFieldH + 14;
      ax = along;
      ay = y - 6;
      break;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    canvas.text(x, y + static_cast<int>(i) * 9 * kTextScale, lines[i], kLabel);
  }
  for (const auto& [px, py] : points) {
    canvas.line(ax, ay, cx(px), cy(py), kInk);
    canvas.dot(cx(px), cy(py), 4, kInk);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: field_guide KEYS SECONDS OUT.png\n";
    return 2;
  }
  try {
    zf::HeadlessOptions options;
    options.keys = zf::KeyScript::load(argv[1]);
    options.untilSeconds = std::stod(argv[2]);
    const auto folder = std::filesystem::temp_directory_path() / "zimbro-field-guide";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    options.gameFolder = folder;
    options.programFolder = folder;
    zf::HeadlessHost host(std::move(options));
    zf::RgbFrame frame{};
    zf::State s;
    zf::runGame(host, [&](const zf::Game& g) {
      g.m.screen.render(frame, true);
      s = g.s;
    });
    std::filesystem::remove_all(folder);

    Canvas canvas;
    for (int y = 0; y < kFieldH; ++y) {
      for (int x = 0; x < kFieldW; ++x) {
        canvas.set(kMarginX + x, kMarginTop + y, frame[(y / kScale) * 320 + x / kScale]);
      }
    }
    // Where the game's tables put each place (the top-left corners of their images; a
    // piece's place is its top-left corner too, so its middle is 5 right and 7 down).
    // Company 2's store is company 1's mirrored: its Synannas on the left, its Rufs right.
    label(canvas, Side::kTop, cx(300), {"Stores (the ships):", "Synannas | Rufs held"},
          {{215, 40}, {285, 40}});
    label(canvas, Side::kTop, cx(160), {"Advertising spots:", "$1 a press"},
          {{s.spotX[3] + 5, 72}, {s.spotX[4] + 5, 72}});
    label(canvas, Side::kTop, cx(22), {"Week clock: the week", "ends at the right"},
          {{s.clockX + 3, 8}});
    label(canvas, Side::kRight, cy(24), {"Synanna", "prices"}, {{248, 28}});
    label(canvas, Side::kLeft, cy(40), {"Shields:", "drive over", "yours to", "paint it"},
          {{60, 66}});
    label(canvas, Side::kLeft, cy(84), {"Conveyor", "switch:", "either one", "starts yours"},
          {{s.spotX[1] + 5, 72}});
    label(canvas, Side::kRight, cy(78), {"Conveyor", "switch"}, {{s.spotX[2] + 5, 72}});
    const int hyam = s.auctioneerX;
    label(canvas, Side::kLeft, cy(112), {"Hyam Mighty", "and the bid", "spots of 1, 2"},
          {{hyam + 5 + 5, 97}, {hyam + 53 + 5, 97}, {hyam + 45, 108}});
    int ruf = 0;
    for (int i = 1; i <= 10 && ruf == 0; ++i) {
      ruf = s.rufX[i] != 0 ? i : 0;
    }
    if (ruf != 0) {
      label(canvas, Side::kRight, cy(106), {"Rufs: stop on", "one, press", "the plunger"},
            {{s.rufX[ruf] + 2, s.rufY[ruf] + 2}});
    }
    label(canvas, Side::kRight, cy(132), {"Docking row:", "dock only", "from here"}, {{300, 124}});
    label(canvas, Side::kLeft, cy(160),
          {"Ruf sellers", "and prices;", "a haggled one", "can close"}, {{s.rufSellerX[1], 160}});
    label(canvas, Side::kBottom, cx(160), {"Cash lines of company 1 and company 2"},
          {{60, 188}, {230, 188}});
    zf::writePng(canvas.pixels, kWidth, kHeight, argv[3]);
  } catch (const std::exception& e) {
    std::cerr << "field_guide: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
