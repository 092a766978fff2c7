// The set-up of the starting figures, the constant and text tables and the images, run once
// at every program start before the picture file is read.
#include "startup/tables.h"

#include "startup/levels.h"

namespace zf {
namespace {

// Loads the state with numbers and texts first and the bulk of the images last, all from
// setUpTables. Plain values that startingFigures reads have to be in place before it runs. Images
// come off the screen itself: the code clears it or draws a shape, then capture reads a rectangle
// back into an array, so clears, drawings and captures depend on their order.
template <typename T, std::size_t N>
void fill(T (&table)[N], std::initializer_list<T> values) {
  std::size_t i = 1;  // tables count from 1, as the game numbers them
  for (const T& v : values) {
    // Slot 0 keeps what it held, and nothing checks the length: a list may have at most N - 1
    // values. The three quality values land in slots 1 to 3.
    table[i++] = v;
  }
}

// Reads companyCount, baseStep and basePeriod, so these must be set before the call. The loop
// counts in the state's own co, which is left at companyCount + 1, that is 3 for two companies.
void startingFigures(State& s) {
  for (s.co = 1; s.co <= s.companyCount; s.co = static_cast<Int>(s.co + 1)) {
    const int c = s.co;
    s.price(c) = 40;
    s.cash(c) = kBeginner.cash;
    s.paint(c) = 50;
    s.spareFigure(c) = 30;
    s.unitFactor(c) = 1;
    s.quality[c] = 2.0f;
    s.rufQuality[c] = 2;
    s.pieceFrame[c] = 1;
    s.moveStep[c] = s.baseStep;
    s.movePeriod[c] = s.basePeriod;
  }
}

// An image array of its room, filled by capturing a rectangle of the screen, which gives it
// its size; captured from the blank screen its picture is all 0 until the picture file.
void capture(Screen& screen, Image& image, int room, const CaptureArea& a) {
  // Gives the array its full room before the screen is read into it and drops any earlier
  // contents.
  image.assign(static_cast<std::size_t>(room), 0);
  screen.getImage(a.x1, a.y1, a.x2, a.y2, image);
}

// Expects a blank screen; setUpTables clears it just before the call.
void createImages(State& s, Screen& screen) {
  capture(screen, s.rufSprite, room::kRufSprite, area::kRufSprite);
  capture(screen, s.hyamSprite, room::kHyamSprite, area::kHyamSprite);
  capture(screen, s.store1Picture, room::kStorePicture, area::kStore1Picture);
  capture(screen, s.store2Picture, room::kStorePicture, area::kStore2Picture);
  capture(screen, s.rufStallSprite, room::kRufStallSprite, area::kRufStallSprite);
  capture(screen, s.groundLineSprite, room::kGroundLineSprite, area::kGroundLineSprite);
  capture(screen, s.paintCanSprite, room::kPaintCanSprite, area::kPaintCanSprite);
  capture(screen, s.bannerSprite, room::kBannerSprite, area::kBannerSprite);
  capture(screen, s.spotSprite, room::kSpotSprite, area::kSpotSprite);
  capture(screen, s.markerSprite, room::kMarkerSprite, area::kMarkerSprite);
  // Frame 6, the last, is taken from x 180 to 195 and y 90 to 114.
  for (int k = 0; k <= 6; ++k) {
    capture(screen, s.buyerWalk(k), room::kBuyerWalk, area::buyerWalk(k));
  }
  capture(screen, s.pieceImageA, room::kPieceImage, area::kPieceImageA);
  capture(screen, s.pieceImageB, room::kPieceImage, area::kPieceImageB);
}

}  // namespace

void setUpTables(Game& g) {
  State& s = g.s;
  Screen& screen = g.m.screen;
  Keyboard& keyboard = g.m.keyboard;

  screen.enterGraphicsMode();
  keyboard.setKeyboardLocks();
  keyboard.flushKeyboard();

  fill(s.qualityValue, {Int{25}, Int{50}, Int{85}});
  // These two come before startingFigures, which copies baseStep into each company's moveStep and
  // loops up to companyCount.
  s.baseStep = 6;
  s.companyCount = 2;
  startingFigures(s);

  s.paintBasePrice = 60;
  s.paintPrice = 30;
  s.paintPeriod = kBeginner.paintPeriod;
  s.buyersPerWeek = 40;
  s.stormsAllowed = 1;
  // Two digits make one note: titleStep takes two characters from position 2n - 2 at slide step n,
  // so step 2 plays 44. The title takes 9 + 8 + ... + 1 = 45 steps and so needs at least 90
  // characters here.
  s.titleTune =
      "3744434439444544414948494249484944494549464952515344545351424851494142434445464849484948"
      "494949";

  fill(s.groundLineY, {Int{192}, Int{150}, Int{120}, Int{97}, Int{82}, Int{73}, Int{67}, Int{64}});
  fill(s.spotX, {Int{6}, Int{305}, Int{134}, Int{179}});
  fill(s.targetX, {Int{5}, Int{137}});
  fill(s.targetY, {Int{74}, Int{74}});
  fill(s.rufSellerQuality, {Int{3}, Int{1}, Int{2}, Int{2}, Int{1}, Int{3}});
  for (int k = 1; k <= 6; ++k) {
    // Sellers stand 48 apart, from x 29 for the first to 269 for the sixth.
    s.rufSellerX[k] = static_cast<Int>(29 + 48 * (k - 1));
  }

  fill(s.markDraw, {std::string("c3"), std::string("c3u1"), std::string("c3u1r1d1"),
                    std::string("c0u1r1d1"), std::string("c3u1r1d1")});

  // The two images drawn here hold these shapes until the picture file replaces them too.
  screen.clearScreen();
  const CaptureArea& dot = area::kPaintDot;
  screen.drawBox(dot.x1, dot.y1, dot.x2, dot.y2, 3);
  capture(screen, s.paintDot, room::kPaintDot, dot);

  screen.clearScreen();
  screen.clearScreen();
  screen.drawBox(0, 0, 2, 8, 2);
  screen.floodFill(1, 1, 2, 2);
  s.conveyorSprite.assign(room::kConveyorSprite, 0);
  // Takes just the top 3 by 4 pixels of the box, so its lower edge at y 8 stays out of the image.
  screen.getImage(0, 0, 2, 3, s.conveyorSprite);
  screen.clearScreen();

  fill(s.storeLineX, {Int{132}, Int{188}});
  fill(s.figureLabel,
       {std::string("Your price"), std::string("Units Sold"), std::string("Rufs bought"),
        std::string("Cost per Ruf"), std::string("Advertising"), std::string("Profit")});
  fill(s.newsEvent, {std::string("Monkey Grant! $50 to you both."),
                     std::string("Ruf Shortage! Rufs will be expensive."),
                     std::string("Clear sky. No Zinger Storms next week."),
                     std::string("Monkey holiday. Few buyers this week."),
                     std::string("$100 bonus for both companies."),
                     std::string("Lower cost paint auction this week.")});
  fill(s.rating, {std::string("Poor"), std::string("Fair"), std::string("Good"),
                  std::string("Great"), std::string("Super")});

  createImages(s, screen);

  // Printed after the captures, since text already on the screen could end up in an image.
  screen.locate(10, 3);
  screen.printItems({"Please wait for program to load..."});
}

}  // namespace zf
