// The set-up of the starting figures, the constant and text tables and the images.
#pragma once

#include "frame/game.h"

namespace zf {

// Words of room in each image array, which is also what the picture file gives each.
namespace room {
inline constexpr int kBuyerWalk = 55;
inline constexpr int kStorePicture = 980;
inline constexpr int kConveyorSprite = 10;
inline constexpr int kPaintCanSprite = 23;
inline constexpr int kBannerSprite = 28;
inline constexpr int kSpotSprite = 28;
inline constexpr int kMarkerSprite = 15;
inline constexpr int kRufSprite = 10;
inline constexpr int kHyamSprite = 175;
inline constexpr int kRufStallSprite = 180;
inline constexpr int kPieceImage = 27;
inline constexpr int kPaintDot = 10;
inline constexpr int kGroundLineSprite = 20;
}  // namespace room

// The rectangle of the blank screen that set-up captures an image from, which gives the image
// its width and height (the first two words of its array).
struct CaptureArea {
  int x1, y1, x2, y2;
  constexpr int width() const { return x2 - x1 + 1; }
  constexpr int height() const { return y2 - y1 + 1; }
};
namespace area {
inline constexpr CaptureArea kRufSprite{219, 22, 223, 26};
inline constexpr CaptureArea kHyamSprite{30, 45, 92, 65};
inline constexpr CaptureArea kStore1Picture{15, 119, 135, 181};
inline constexpr CaptureArea kStore2Picture{182, 119, 302, 181};
inline constexpr CaptureArea kRufStallSprite{164, 34, 195, 76};
inline constexpr CaptureArea kGroundLineSprite{0, 73, 104, 73};
inline constexpr CaptureArea kPaintCanSprite{263, 26, 273, 38};
inline constexpr CaptureArea kBannerSprite{87, 14, 110, 21};
inline constexpr CaptureArea kSpotSprite{254, 82, 263, 97};
inline constexpr CaptureArea kMarkerSprite{234, 82, 240, 88};
inline constexpr CaptureArea kPieceImageA{10, 9, 20, 23};
inline constexpr CaptureArea kPieceImageB{46, 9, 56, 23};
// Drawn as a 2 by 2 box in the screen's corner before it is captured.
inline constexpr CaptureArea kPaintDot{0, 0, 1, 1};
// The seven frames of the buyer's walk stand side by side, 30 pixels apart.
constexpr CaptureArea buyerWalk(int frame) { return {30 * frame, 90, 30 * frame + 15, 114}; }
}  // namespace area

// Sets the starting figures, the constant and text tables and every image array.
// The starting values, the tables, the images at their sizes, and the waiting message.
void setUpTables(Game& g);

}  // namespace zf
