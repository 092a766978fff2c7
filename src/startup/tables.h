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

// The starting values, the tables, the images at their sizes, and the waiting message.
void setUpTables(Game& g);

}  // namespace zf
