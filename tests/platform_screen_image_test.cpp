// Images on the modelled screen: the word layout of getImage, the five putImage actions,
// the edge and room checks, and headers that say anything.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/screen.h"
#include "support/machine_failures.h"

namespace zf {
namespace {

using test::expectFailure;

// A deterministic scatter of all four pixel values.
void scatter(Screen& s, unsigned seed) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      seed = seed * 1103515245u + 12345u;
      s.plot(x, y, static_cast<int>((seed >> 16) & 3));
    }
  }
}

// Packs pixel rows into an Image exactly as the words lie in memory.
Image packed(const std::vector<std::vector<int>>& rows) {
  const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
  const int rowBytes = (2 * w + 7) / 8;
  std::vector<std::uint8_t> bytes;
  for (const auto& row : rows) {
    for (int b = 0; b < rowBytes; ++b) {
      int v = 0;
      for (int p = 0; p < 4; ++p) {
        const int x = 4 * b + p;
        v = v << 2 | (x < w ? row[x] : 0);
      }
      bytes.push_back(static_cast<std::uint8_t>(v));
    }
  }
  Image image(static_cast<std::size_t>(imageWords(w, h)), 0);
  image[0] = static_cast<std::int16_t>(2 * w);
  image[1] = static_cast<std::int16_t>(h);
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    auto word = static_cast<std::uint16_t>(image[2 + k / 2]);
    word |= static_cast<std::uint16_t>(bytes[k] << (k % 2 ? 8 : 0));
    image[2 + k / 2] = static_cast<std::int16_t>(word);
  }
  return image;
}

class Images : public ::testing::Test {
 protected:
  void SetUp() override { s.enterGraphicsMode(); }
  Screen s;
};

TEST(ImageWords, CountsTheHeaderAndThePackedRows) {
  const struct {
    int w, h, words;
  } cases[] = {{1, 1, 3}, {2, 2, 3},    {3, 4, 4},      {4, 1, 3},
               {5, 1, 3}, {16, 25, 52}, {121, 63, 979}, {320, 200, 8002}};
  for (const auto& c : cases) {
    EXPECT_EQ(imageWords(c.w, c.h), c.words) << c.w << "x" << c.h;
  }
}

TEST_F(Images, GetImageWritesTheWordsLowByteFirst) {
  const int row0[] = {3, 1, 2, 0, 3};
  for (int x = 0; x < 5; ++x) {
    s.plot(10 + x, 20, row0[x]);
  }
  s.plot(14, 21, 1);
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "corners given bottom-right first" : "top-left first");
    Image image(4, 0);
    if (reversed) {
      s.getImage(14, 21, 10, 20, image);
    } else {
      s.getImage(10, 20, 14, 21, image);
    }
    // Row 0: bytes 11 01 10 00 = 0xD8 and 11 00 00 00 = 0xC0; row 1: 0x00 and 01 00 00 00.
    EXPECT_EQ(image, (Image{10, 2, static_cast<std::int16_t>(0xC0D8), 0x4000}));
    EXPECT_EQ(s.lastPointX(), reversed ? 10 : 14);
    EXPECT_EQ(s.lastPointY(), reversed ? 20 : 21);
  }
}

TEST_F(Images, GetImageLeavesTheHighByteAfterAnOddByteCount) {
  s.plot(0, 0, 3);
  Image image{0, 0, 0x7F00, 0x1234};
  s.getImage(0, 0, 2, 0, image);  // 3 x 1: one byte
  EXPECT_EQ(image, (Image{6, 1, 0x7FC0, 0x1234}));
}

// Every width's last byte (whole, or 1, 2 or 3 pixels of it), odd and even byte counts, at
// the screen's edges: the words are the rectangle's pixels packed as they lie in memory, and
// the words past the packed rows (and an odd count's last high byte) stay as they were.
TEST_F(Images, GetImagePacksEveryRectangleAsItsPixelsSay) {
  const struct {
    int x, y, w, h;
  } cases[] = {
      {0, 0, 1, 1},   {5, 3, 2, 1},     {7, 9, 3, 3},      {1, 1, 4, 1},       {2, 2, 5, 2},
      {13, 40, 7, 5}, {100, 50, 8, 3},  {311, 190, 9, 10}, {15, 119, 121, 63}, {199, 137, 121, 63},
      {0, 0, 320, 3}, {0, 197, 319, 3}, {3, 100, 66, 4},
  };
  scatter(s, 31);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.x) +
                 "," + std::to_string(c.y));
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(c.h));
    for (int r = 0; r < c.h; ++r) {
      for (int p = 0; p < c.w; ++p) {
        rows[static_cast<std::size_t>(r)].push_back(s.pointColour(c.x + p, c.y + r));
      }
    }
    Image want = packed(rows);
    // Room to spare, filled with a pattern the packed rows must not spread into.
    Image image(want.size() + 2, static_cast<std::int16_t>(0x5A5A));
    const std::size_t bytes = static_cast<std::size_t>((2 * c.w + 7) / 8) * c.h;
    if (bytes % 2 == 1) {
      want.back() = static_cast<std::int16_t>(want.back() | 0x5A00);
    }
    want.push_back(0x5A5A);
    want.push_back(0x5A5A);
    s.getImage(c.x, c.y, c.x + c.w - 1, c.y + c.h - 1, image);
    EXPECT_EQ(image, want);
  }
}

TEST_F(Images, GetImageNeedsRoomAndCornersOnTheScreen) {
  const struct {
    const char* name;
    int x1, y1, x2, y2;
    std::size_t room;
    bool fails;
  } cases[] = {
      {"exactly enough room", 0, 0, 15, 24, 52, false},
      {"one word short", 0, 0, 15, 24, 51, true},
      {"no room at all", 0, 0, 0, 0, 0, true},
      {"a corner off the right edge", 310, 0, 320, 5, 100, true},
      {"a corner above the top", 0, -1, 5, 5, 100, true},
      {"the whole screen", 319, 199, 0, 0, 8002, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Image image(c.room, 0);
    if (c.fails) {
      expectFailure(failure::kIllegalFunctionCall,
                    [&] { s.getImage(c.x1, c.y1, c.x2, c.y2, image); });
      EXPECT_EQ(image, Image(c.room, 0)) << "nothing written";
    } else {
      s.getImage(c.x1, c.y1, c.x2, c.y2, image);
      EXPECT_EQ(image[1], std::abs(c.y2 - c.y1) + 1);
    }
  }
}

TEST_F(Images, GetThenPutReproducesTheRectangle) {
  scatter(s, 7);
  const std::vector<std::uint8_t> before = s.pixels();
  Image image(static_cast<std::size_t>(imageWords(121, 63)), 0);
  s.getImage(11, 20, 131, 82, image);
  s.clearScreen();
  s.putImage(150, 101, image, PutAction::Pset);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool inside = x >= 150 && x < 271 && y >= 101 && y < 164;
      const int want = inside ? before[(y - 101 + 20) * kScreenWidth + (x - 150 + 11)] : 0;
      ASSERT_EQ(s.pointColour(x, y), want) << x << "," << y;
    }
  }
  EXPECT_EQ(s.lastPointX(), 150);
  EXPECT_EQ(s.lastPointY(), 101);
}

TEST_F(Images, EveryActionCombinesEveryPairOfPixelValues) {
  // Image column v holds the value v; screen row s holds the value s.
  const Image image = packed({{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}});
  const struct {
    PutAction action;
    const char* name;
    std::function<int(int, int)> result;
  } cases[] = {
      {PutAction::Xor, "XOR", [](int s, int v) { return s ^ v; }},
      {PutAction::Pset, "PSET", [](int, int v) { return v; }},
      {PutAction::Preset, "PRESET", [](int, int v) { return 3 - v; }},
      {PutAction::Or, "OR", [](int s, int v) { return s | v; }},
      {PutAction::And, "AND", [](int s, int v) { return s & v; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.clearScreen();
    for (int row = 0; row < 4; ++row) {
      s.fillBox(41, 30 + row, 46, 30 + row, row);
    }
    s.putImage(42, 30, image, c.action);
    for (int row = 0; row < 4; ++row) {
      for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(s.pointColour(42 + v, 30 + row), c.result(row, v))
            << "screen " << row << ", image " << v;
      }
      EXPECT_EQ(s.pointColour(41, 30 + row), row) << "left of the image";
      EXPECT_EQ(s.pointColour(46, 30 + row), row) << "right of the image";
    }
    EXPECT_EQ(s.pointColour(42, 34), 0) << "below the image";
  }
}

TEST_F(Images, XorTwiceRestoresTheScreen) {
  scatter(s, 3);
  Image sprite(static_cast<std::size_t>(imageWords(121, 63)), 0);
  s.getImage(0, 0, 120, 62, sprite);
  scatter(s, 11);
  const std::vector<std::uint8_t> before = s.pixels();
  for (const int x : {0, 13, 198, 199}) {
    SCOPED_TRACE(x);
    s.putImage(x, 137, sprite);
    EXPECT_NE(s.pixels(), before);
    const auto version = s.version();
    s.putImage(x, 137, sprite, PutAction::Xor);
    EXPECT_EQ(s.pixels(), before);
    EXPECT_GT(s.version(), version);
  }
}

TEST_F(Images, PsetReplacesAndPresetInverts) {
  scatter(s, 5);
  const Image image = packed({{0, 1, 2, 3, 3}, {2, 2, 0, 1, 0}, {3, 0, 0, 0, 1}});
  s.putImage(77, 45, image, PutAction::Pset);
  Image back(static_cast<std::size_t>(imageWords(5, 3)), 0);
  s.getImage(77, 45, 81, 47, back);
  EXPECT_EQ(back, image);
  s.putImage(77, 45, image, PutAction::Preset);
  s.getImage(77, 45, 81, 47, back);
  EXPECT_EQ(back, packed({{3, 2, 1, 0, 0}, {1, 1, 3, 2, 3}, {0, 3, 3, 3, 2}}));
}

TEST_F(Images, PixelsPastTheImageWidthAreNeverTouched) {
  // A 5-wide image whose unused bits in each row's last byte are all set, as a file may say.
  Image image = packed({{1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}});
  image[2] = static_cast<std::int16_t>(image[2] | 0x3F00);
  image[3] = static_cast<std::int16_t>(image[3] | 0x3F00);
  s.fillBox(0, 0, 20, 5, 3);
  s.putImage(4, 1, image, PutAction::Pset);
  EXPECT_EQ(s.pointColour(8, 1), 1);
  EXPECT_EQ(s.pointColour(8, 2), 2);
  for (int x = 9; x <= 12; ++x) {
    EXPECT_EQ(s.pointColour(x, 1), 3) << x;
    EXPECT_EQ(s.pointColour(x, 2), 3) << x;
  }
}

TEST_F(Images, PutImageMustLieWhollyOnTheScreen) {
  const struct {
    int x, y, w, h;
    bool fails;
  } cases[] = {
      {305, 0, 16, 25, true},  {304, 0, 16, 25, false}, {0, 175, 16, 25, false},
      {0, 176, 16, 25, true},  {-1, 0, 16, 25, true},   {0, -1, 16, 25, true},
      {319, 199, 1, 1, false}, {320, 0, 1, 1, true},    {0, 200, 1, 1, true},
      {0, 0, 320, 200, false}, {1, 0, 320, 200, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.x) +
                 "," + std::to_string(c.y));
    s.clearScreen();
    Image image(static_cast<std::size_t>(imageWords(c.w, c.h)), -1);
    image[0] = static_cast<std::int16_t>(2 * c.w);
    image[1] = static_cast<std::int16_t>(c.h);
    if (c.fails) {
      expectFailure(failure::kIllegalFunctionCall, [&] { s.putImage(c.x, c.y, image); });
      EXPECT_EQ(std::count(s.pixels().begin(), s.pixels().end(), 0), kScreenWidth * kScreenHeight);
    } else {
      s.putImage(c.x, c.y, image);
      EXPECT_EQ(s.pointColour(c.x + c.w - 1, c.y + c.h - 1), 3);
    }
  }
}

TEST_F(Images, HostileHeadersNeverReachPastTheArrayOrTheScreen) {
  const struct {
    const char* name;
    Image image;
    int x, y;
  } cases[] = {
      {"an empty array", {}, 0, 0},
      {"a header cut short", {8}, 0, 0},
      {"no pixel rows behind the header", {32, 25}, 0, 0},
      {"rows cut short", {32, 25, -1, -1, -1, -1, -1, -1}, 0, 0},
      {"the largest width", {32767, 1, -1, -1}, 0, 0},
      {"a negative width", {-2, 1, -1, -1}, 0, 0},
      {"a negative height", {8, -1, -1, -1}, 0, 0},
      {"the largest height", {8, 32767, -1, -1}, 0, 0},
      {"both huge at the far corner", {-32768, -32768, -1}, 319, 199},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.clearScreen();
    for (const PutAction action : {PutAction::Xor, PutAction::Pset, PutAction::And}) {
      expectFailure(failure::kIllegalFunctionCall, [&] { s.putImage(c.x, c.y, c.image, action); });
    }
    EXPECT_EQ(std::count(s.pixels().begin(), s.pixels().end(), 0), kScreenWidth * kScreenHeight);
  }
}

// putImage pixel by pixel, straight from the packed words: what every put must equal.
void referencePut(std::vector<std::uint8_t>& pixels, int x, int y, const Image& image,
                  PutAction action) {
  const int w = static_cast<std::uint16_t>(image[0]) / 2, h = image[1];
  const int rowBytes = (2 * w + 7) / 8;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      const int k = r * rowBytes + c / 4;
      const int byte = (static_cast<std::uint16_t>(image[2 + k / 2]) >> (k % 2 ? 8 : 0)) & 0xFF;
      const int v = (byte >> (6 - 2 * (c % 4))) & 3;
      std::uint8_t& p = pixels[static_cast<std::size_t>(y + r) * kScreenWidth + x + c];
      switch (action) {
        case PutAction::Xor:
          p = static_cast<std::uint8_t>(p ^ v);
          break;
        case PutAction::Pset:
          p = static_cast<std::uint8_t>(v);
          break;
        case PutAction::Preset:
          p = static_cast<std::uint8_t>(3 - v);
          break;
        case PutAction::Or:
          p = static_cast<std::uint8_t>(p | v);
          break;
        case PutAction::And:
          p = static_cast<std::uint8_t>(p & v);
          break;
      }
    }
  }
}

// A w x h image of scattered pixels, its unused bits set as a file may leave them.
Image scatteredImage(int w, int h, unsigned seed) {
  Image image(static_cast<std::size_t>(imageWords(w, h)), 0);
  image[0] = static_cast<std::int16_t>(2 * w);
  image[1] = static_cast<std::int16_t>(h);
  for (std::size_t k = 2; k < image.size(); ++k) {
    seed = seed * 1103515245u + 12345u;
    image[k] = static_cast<std::int16_t>(seed >> 8);
  }
  return image;
}

// The small images are put from pixels kept unpacked since their last put, the large ones
// from their packed words; both must put exactly what the words say, at every put.
TEST_F(Images, EveryPutEqualsThePackedWordsPixelByPixel) {
  const struct {
    int w, h, x, y;
  } sizes[] = {
      {1, 1, 0, 0},        {3, 2, 317, 198},    {4, 1, 5, 9},       {8, 1, 312, 0},
      {9, 3, 1, 196},      {16, 25, 0, 0},      {16, 25, 304, 7},   {17, 4, 123, 45},
      {32, 32, 288, 168},  {33, 32, 7, 100},    {64, 32, 256, 168},  // the largest kept
      {65, 32, 3, 100},    {66, 32, 250, 0},    {67, 31, 0, 169},   {68, 31, 252, 100},
      {120, 20, 200, 180}, {121, 63, 199, 137}, {320, 7, 0, 193},
  };
  const PutAction actions[] = {PutAction::Xor, PutAction::Pset, PutAction::Preset, PutAction::Or,
                               PutAction::And};
  scatter(s, 21);
  std::vector<std::uint8_t> want = s.pixels();
  unsigned seed = 1;
  for (const auto& c : sizes) {
    Image image = scatteredImage(c.w, c.h, seed++);
    for (const PutAction action : actions) {
      SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.x) +
                   "," + std::to_string(c.y) + ", action " +
                   std::to_string(static_cast<int>(action)));
      // The first put, the same image again, then other words in the same array.
      for (int round = 0; round < 3; ++round) {
        if (round == 2) {
          image[image.size() / 2 + 1] =
              static_cast<std::int16_t>(image[image.size() / 2 + 1] ^ 0x2C);
        }
        s.putImage(c.x, c.y, image, action);
        referencePut(want, c.x, c.y, image, action);
        ASSERT_EQ(s.pixels(), want) << "round " << round;
      }
    }
  }
}

TEST_F(Images, ManySmallImagesInTurnStayExact) {
  // More small images than are kept, put over and over in turn, some of them changed.
  std::vector<Image> images;
  for (int k = 0; k < 40; ++k) {
    images.push_back(scatteredImage(5 + k % 12, 3 + k % 7, static_cast<unsigned>(100 + k)));
  }
  scatter(s, 4);
  std::vector<std::uint8_t> want = s.pixels();
  for (int round = 0; round < 5; ++round) {
    for (std::size_t k = 0; k < images.size(); ++k) {
      if ((k + round) % 9 == 0) {
        images[k][2] = static_cast<std::int16_t>(images[k][2] + 1);
      }
      const int x = static_cast<int>(k * 7 % 290), y = static_cast<int>(k * 11 % 180);
      s.putImage(x, y, images[k], PutAction::Xor);
      referencePut(want, x, y, images[k], PutAction::Xor);
    }
    ASSERT_EQ(s.pixels(), want) << "round " << round;
  }
}

// Everything a put leaves that anyone reads: the pixels, the last point, the version and
// the version of every cell's last change.
void expectSameScreens(const Screen& a, const Screen& b) {
  EXPECT_EQ(a.pixels(), b.pixels());
  EXPECT_EQ(a.lastPointX(), b.lastPointX());
  EXPECT_EQ(a.lastPointY(), b.lastPointY());
  EXPECT_EQ(a.version(), b.version());
  for (int row = 1; row <= kTextRows; ++row) {
    EXPECT_EQ(a.rowChangedAt(row), b.rowChangedAt(row)) << "row " << row;
    for (int column = 1; column <= kTextColumns; ++column) {
      EXPECT_EQ(a.cellChangedAt(row, column), b.cellChangedAt(row, column))
          << "row " << row << " column " << column;
    }
  }
}

// The two XOR puts made as one leave the screen as the two made one after the other, in
// every case: the walking buyer's step either way, Hyam's, images not yet kept, apart, on other
// rows, of other sizes, the same one twice, at the edge, and a second that does not fit.
TEST(TwoPuts, AsOneLeaveTheScreenAsOneAfterTheOther) {
  const struct {
    const char* what;
    int x1, y1, w1, h1, x2, y2, w2, h2;
    bool keptBefore;  // both put once before, so that they are kept unpacked
    bool fails;
  } cases[] = {
      {"a step right", 100, 0, 16, 25, 104, 0, 16, 25, true, false},
      {"a step right from a word's start", 96, 0, 16, 25, 100, 0, 16, 25, true, false},
      {"a step left", 104, 3, 16, 25, 100, 3, 16, 25, true, false},
      {"not yet kept", 100, 0, 16, 25, 104, 0, 16, 25, false, false},
      {"apart", 20, 0, 16, 25, 120, 0, 16, 25, true, false},
      {"on other rows", 100, 0, 16, 25, 104, 1, 16, 25, true, false},
      {"other heights", 100, 0, 16, 25, 104, 0, 16, 24, true, false},
      {"other widths", 100, 50, 7, 9, 103, 50, 21, 9, true, false},
      {"narrow", 1, 190, 3, 10, 5, 190, 2, 10, true, false},
      {"a wide image's step (Hyam's)", 30, 45, 63, 21, 33, 45, 63, 21, true, false},
      {"at the right edge", 300, 175, 16, 25, 304, 175, 16, 25, true, false},
      {"a second that does not fit", 300, 0, 16, 25, 305, 0, 16, 25, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Image first = scatteredImage(c.w1, c.h1, 7);
    const Image second = scatteredImage(c.w2, c.h2, 8);
    Screen one, apart;
    for (Screen* screen : {&one, &apart}) {
      screen->enterGraphicsMode();
      scatter(*screen, 5);
      if (c.keptBefore) {
        screen->putImage(0, 100, first);
        screen->putImage(160, 100, second);
      }
    }
    const auto both = [&] { one.putImagesXor(c.x1, c.y1, first, c.x2, c.y2, second); };
    const auto inTurn = [&] {
      apart.putImage(c.x1, c.y1, first, PutAction::Xor);
      apart.putImage(c.x2, c.y2, second, PutAction::Xor);
    };
    if (c.fails) {
      expectFailure(failure::kIllegalFunctionCall, both);
      expectFailure(failure::kIllegalFunctionCall, inTurn);
    } else {
      both();
      inTurn();
    }
    expectSameScreens(one, apart);
    // The same image twice in one place puts nothing back at all.
    one.putImagesXor(c.x1, c.y1, first, c.x1, c.y1, first);
    apart.putImage(c.x1, c.y1, first, PutAction::Xor);
    apart.putImage(c.x1, c.y1, first, PutAction::Xor);
    expectSameScreens(one, apart);
  }
}

TEST_F(Images, AnEmptyImagePutsNothing) {
  const auto version = s.version();
  s.putImage(100, 100, Image{0, 5, -1}, PutAction::Preset);
  s.putImage(100, 100, Image{8, 0}, PutAction::Preset);
  EXPECT_EQ(std::count(s.pixels().begin(), s.pixels().end(), 0), kScreenWidth * kScreenHeight);
  EXPECT_EQ(s.version(), version);
  EXPECT_EQ(s.lastPointX(), 100);
}

}  // namespace
}  // namespace zf
