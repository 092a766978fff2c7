// The picture file and the art in it: where each word goes, the two sources, the failures,
// and the places of the pictures that the game draws into or reads back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "startup/pictures.h"
#include "startup/tables.h"
#include "support/test_host.h"

namespace zf {
namespace {

constexpr int kPictureWords = 2898;

struct ImageSize {
  const char* name;
  Image State::*image;
  int width;
  int height;
  int room;
};

// Every image of the game with the size the rest of the game places it by, and its room.
const ImageSize kImages[] = {
    {"buyerWalk0", &State::buyerWalk0, 16, 25, 55},
    {"buyerWalk1", &State::buyerWalk1, 16, 25, 55},
    {"buyerWalk2", &State::buyerWalk2, 16, 25, 55},
    {"buyerWalk3", &State::buyerWalk3, 16, 25, 55},
    {"buyerWalk4", &State::buyerWalk4, 16, 25, 55},
    {"buyerWalk5", &State::buyerWalk5, 16, 25, 55},
    {"buyerWalk6", &State::buyerWalk6, 16, 25, 55},
    {"store1Picture", &State::store1Picture, 121, 63, 980},
    {"store2Picture", &State::store2Picture, 121, 63, 980},
    {"conveyorSprite", &State::conveyorSprite, 3, 4, 10},
    {"paintCanSprite", &State::paintCanSprite, 11, 13, 23},
    {"bannerSprite", &State::bannerSprite, 24, 8, 28},
    {"spotSprite", &State::spotSprite, 10, 16, 28},
    {"markerSprite", &State::markerSprite, 7, 7, 15},
    {"rufSprite", &State::rufSprite, 5, 5, 10},
    {"hyamSprite", &State::hyamSprite, 63, 21, 175},
    {"rufStallSprite", &State::rufStallSprite, 32, 43, 180},
    {"pieceImageA", &State::pieceImageA, 11, 15, 27},
    {"pieceImageB", &State::pieceImageB, 11, 15, 27},
    {"paintDot", &State::paintDot, 2, 2, 10},
    {"groundLineSprite", &State::groundLineSprite, 105, 1, 20},
};

// The two-bit pixel (x, y) of an image, straight from its packed words.
int pixel(const Image& image, int x, int y) {
  const int rowBytes = (image[0] + 7) / 8;
  const int byte = y * rowBytes + x / 4;
  const auto word = static_cast<std::uint16_t>(image[2 + byte / 2]);
  const int value = (byte % 2 == 0) ? (word & 0xFF) : (word >> 8);
  return (value >> (6 - 2 * (x % 4))) & 3;
}

std::string wordsText(const std::vector<std::int16_t>& words, const std::string& separator) {
  std::string text;
  for (std::int16_t w : words) {
    text += std::to_string(w) + separator;
  }
  return text;
}

std::vector<std::int16_t> builtinWords() {
  const auto words = builtinPictureWords();
  return {words.begin(), words.end()};
}

// Loads the pictures in a fresh game whose folder holds `pics` (or no file at all).
struct Loaded {
  explicit Loaded(const std::string* pics = nullptr) {
    if (pics) {
      test::writeFile(rig.folder.path() / "pics", *pics);
    }
    loadPictures(rig.g);
  }
  const Image& operator[](const ImageSize& size) const { return rig.g.s.*size.image; }
  test::Rig rig;
};

void expectSameImages(const Loaded& a, const Loaded& b) {
  for (const ImageSize& size : kImages) {
    SCOPED_TRACE(size.name);
    EXPECT_EQ(a[size], b[size]);
  }
}

TEST(PictureFile, BuiltInWordsAreThePicsFileOfTheBuild) {
  const std::string pics = test::readFile(std::string(ZIMBRO_BUILD_DIR) + "/pics");
  EXPECT_EQ(pics, wordsText(builtinWords(), "\r\n"));
  EXPECT_EQ(builtinPictureWords().size(), static_cast<std::size_t>(kPictureWords));
}

TEST(PictureFile, BuiltInWordsAndAPicsFileGiveTheSameImages) {
  const Loaded builtin;
  const std::string pics = wordsText(builtinWords(), "\r\n");
  const Loaded fromFile(&pics);
  expectSameImages(builtin, fromFile);
}

TEST(PictureFile, LineLayoutOfTheFileDoesNotMatter) {
  const std::vector<std::int16_t> words = builtinWords();
  const std::string onePerLine = wordsText(words, "\r\n");
  // The same integers on a few long lines, separated by commas, with blanks here and there.
  std::string longLines;
  for (std::size_t i = 0; i < words.size(); ++i) {
    longLines += std::to_string(words[i]);
    longLines += (i % 700 == 699) ? "\r\n" : (i % 5 == 0 ? ", " : ",");
  }
  // Blanks alone between the integers, lines ended by LF only, a blank line here and there.
  std::string blanks;
  for (std::size_t i = 0; i < words.size(); ++i) {
    blanks += std::to_string(words[i]);
    blanks += (i % 40 == 39) ? (i % 400 == 399 ? "\n\n" : "\n") : (i % 3 == 0 ? "   " : " ");
  }
  const Loaded a(&onePerLine);
  const Loaded b(&longLines);
  const Loaded c(&blanks);
  expectSameImages(a, b);
  expectSameImages(a, c);
}

TEST(PictureFile, WordsGoToTheirImagesInBlockOrder) {
  // The file holds 1, 2, 3, ...: each element then shows which integer of the file it got.
  std::vector<std::int16_t> serial(kPictureWords);
  for (int i = 0; i < kPictureWords; ++i) {
    serial[i] = static_cast<std::int16_t>(i + 1);
  }
  const std::string pics = wordsText(serial, "\r\n");
  const Loaded loaded(&pics);
  const State& s = loaded.rig.g.s;
  EXPECT_EQ(s.buyerWalk3[0], 4);
  EXPECT_EQ(s.buyerWalk0[1], 8);
  EXPECT_EQ(s.buyerWalk6[54], 385);
  EXPECT_EQ(s.store1Picture[0], 386);
  EXPECT_EQ(s.store2Picture[0], 387);
  EXPECT_EQ(s.store2Picture[979], 2345);
  EXPECT_EQ(s.conveyorSprite[0], 2346);
  EXPECT_EQ(s.paintCanSprite[0], 2356);
  EXPECT_EQ(s.bannerSprite[0], 2379);
  EXPECT_EQ(s.spotSprite[0], 2407);
  EXPECT_EQ(s.markerSprite[0], 2435);
  EXPECT_EQ(s.rufSprite[0], 2450);
  EXPECT_EQ(s.hyamSprite[0], 2460);
  EXPECT_EQ(s.rufStallSprite[0], 2635);
  EXPECT_EQ(s.pieceImageA[0], 2815);
  EXPECT_EQ(s.pieceImageB[0], 2816);
  EXPECT_EQ(s.pieceImageB[26], 2868);
  EXPECT_EQ(s.paintDot[0], 2869);
  EXPECT_EQ(s.groundLineSprite[0], 2879);
  EXPECT_EQ(s.groundLineSprite[19], 2898);
  for (const ImageSize& size : kImages) {
    SCOPED_TRACE(size.name);
    EXPECT_EQ(loaded[size].size(), static_cast<std::size_t>(size.room));
  }
}

TEST(PictureFile, EveryArrayKeepsTheRoomTheSetUpGaveIt) {
  test::Rig rig;
  setUpTables(rig.g);
  for (const ImageSize& size : kImages) {
    ASSERT_EQ((rig.g.s.*size.image).size(), static_cast<std::size_t>(size.room)) << size.name;
  }
  loadPictures(rig.g);
  for (const ImageSize& size : kImages) {
    EXPECT_EQ((rig.g.s.*size.image).size(), static_cast<std::size_t>(size.room)) << size.name;
  }
}

TEST(PictureFile, IntegersAfterTheLastAreNeverRead) {
  // 99999 would overflow a 16-bit element if it were read.
  const std::string pics = wordsText(builtinWords(), "\r\n") + "99999\r\nnot a number\r\n";
  const Loaded builtin;
  const Loaded fromFile(&pics);
  expectSameImages(builtin, fromFile);
}

TEST(PictureFile, AShortFileEndsWithInputPastEnd) {
  std::vector<std::int16_t> words = builtinWords();
  words.pop_back();
  test::Rig rig;
  test::writeFile(rig.folder.path() / "pics", wordsText(words, "\r\n"));
  try {
    loadPictures(rig.g);
    FAIL() << "a file of 2897 integers loaded";
  } catch (const MachineFailure& e) {
    EXPECT_STREQ(e.what(), failure::kInputPastEnd);
  }
  EXPECT_FALSE(rig.m.file.isOpen());
}

TEST(PictureArt, EveryImageHasTheSizeTheGamePlacesItBy) {
  const Loaded loaded;
  for (const ImageSize& size : kImages) {
    SCOPED_TRACE(size.name);
    const Image& image = loaded[size];
    ASSERT_EQ(image.size(), static_cast<std::size_t>(size.room));
    EXPECT_EQ(image[0], 2 * size.width);
    EXPECT_EQ(image[1], size.height);
    EXPECT_LE(imageWords(size.width, size.height), size.room);
    // Nothing stands in the words after the pixel rows.
    EXPECT_TRUE(std::all_of(image.begin() + imageWords(size.width, size.height), image.end(),
                            [](std::int16_t w) { return w == 0; }));
  }
}

TEST(PictureArt, APaintDabIsSolidWhite) {
  const Loaded loaded;
  const Image& dot = loaded.rig.g.s.paintDot;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      EXPECT_EQ(pixel(dot, x, y), 3);
    }
  }
}

// One store as the ship of its company: where it stands on the play field, where the launch
// reads its shield, and which pieces' positions paint it.
struct Ship {
  const char* name;
  Image State::*picture;
  int co;
  int fieldX, fieldY;      // the store on the play field
  int launchX, launchY;    // the ship on the ground of the launch scene
  int testX0, testX1;      // screen x of the launch's shield points
  int startPieceX;         // the piece's x at every new week
  int rufsX0, synannasX0;  // left edges of the stock grids in the picture
  int trackX0;             // left edge of the conveyor track in the picture
  int saleX0, saleX1;      // where the sale lines leave the store, in the picture
  int priceX0, priceX1;    // the price's three text cells, in the picture
};

const Ship kShips[] = {
    {"store 1", &State::store1Picture, 1, 15, 25, 11, 120, 37, 104, 137, 10, 81, 46, 117, 120, 57,
     80},
    {"store 2", &State::store2Picture, 2, 186, 25, 190, 120, 221, 288, 172, 86, 15, 49, 0, 2, 54,
     77},
};

// Picture pixels that a paint dab can reach. A dab is put at (pieceX + 5, pieceY - 2) while
// the piece stands in its company's zone. Every move step is even (2, 6 or 16), a new week
// starts the pieces at y 86 and x 137 or 172, undocking puts them at y 120, and docking at
// rufSellerX + co - 3 (odd for company 1, even for company 2): so company 1's x is always
// odd, company 2's always even, and both y always even.
std::vector<std::vector<bool>> dabReach(const Ship& ship) {
  std::vector<std::vector<bool>> reach(63, std::vector<bool>(121, false));
  const int left = 176 * ship.co - 176;
  for (int px = left + 34; px <= left + 104; ++px) {
    if ((px - ship.startPieceX) % 2 != 0) {
      continue;
    }
    for (int py = 56; py <= 79; py += 2) {
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const int x = px + 5 + dx - ship.fieldX, y = py - 2 + dy - ship.fieldY;
          if (x >= 0 && x < 121 && y >= 0 && y < 63) {
            reach[y][x] = true;
          }
        }
      }
    }
  }
  return reach;
}

TEST(PictureArt, AFullyPaintedShieldLetsTheShipLaunch) {
  const Loaded loaded;
  for (const Ship& ship : kShips) {
    SCOPED_TRACE(ship.name);
    const Image& picture = loaded.rig.g.s.*ship.picture;
    const auto reach = dabReach(ship);
    // The launch reads screen points y 148..171, x testX0..testX1, with the ship at its place.
    for (int sy = 148; sy <= 171; ++sy) {
      for (int sx = ship.testX0; sx <= ship.testX1; ++sx) {
        const int x = sx - ship.launchX, y = sy - ship.launchY;
        if (pixel(picture, x, y) == 0) {
          EXPECT_TRUE(reach[y][x])
              << "bare pixel (" << x << ", " << y << ") of the shield that no dab can reach";
        }
      }
    }
  }
}

TEST(PictureArt, TheShieldStartsBareWhereTheDabsReach) {
  // The shield was lost in the landing: all of it is to be painted, and anything drawn where
  // the dabs reach would only be painted over.
  const Loaded loaded;
  for (const Ship& ship : kShips) {
    SCOPED_TRACE(ship.name);
    const Image& picture = loaded.rig.g.s.*ship.picture;
    const auto reach = dabReach(ship);
    int reached = 0;
    for (int y = 0; y < 63; ++y) {
      for (int x = 0; x < 121; ++x) {
        if (reach[y][x]) {
          ++reached;
          EXPECT_EQ(pixel(picture, x, y), 0) << "painted-over art at (" << x << ", " << y << ")";
        }
      }
    }
    EXPECT_EQ(reached, 70 * 24 + 2 * 24 * (ship.co - 1));
  }
}

// An area of a picture that the game draws into, or prints over, and that the art leaves 0.
void expectEmpty(const Image& image, int x0, int y0, int x1, int y1, const char* what) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      EXPECT_EQ(pixel(image, x, y), 0) << what << " at (" << x << ", " << y << ")";
    }
  }
}

TEST(PictureArt, TheStoresLeaveRoomForWhatIsDrawnInThem) {
  const Loaded loaded;
  for (const Ship& ship : kShips) {
    SCOPED_TRACE(ship.name);
    const Image& picture = loaded.rig.g.s.*ship.picture;
    // Stock marks: ten columns 3 pixels apart, six rows 3 apart, each mark up to 2 x 2.
    expectEmpty(picture, ship.rufsX0, 6, ship.rufsX0 + 28, 22, "the Ruf grid");
    expectEmpty(picture, ship.synannasX0, 6, ship.synannasX0 + 28, 22, "the Synanna grid");
    // Nine conveyor marks of 3 x 4, put with XOR.
    expectEmpty(picture, ship.trackX0, 12, ship.trackX0 + 26, 15, "the conveyor track");
    expectEmpty(picture, ship.saleX0, 13, ship.saleX1, 15, "the start of the sale lines");
    // The price is printed in text row 4, which covers picture rows 0..6; the week end
    // blanks it and keeps the store as it then is.
    expectEmpty(picture, ship.priceX0, 0, ship.priceX1, 6, "the price cells");
    // A ship falling in the flight scene leaves its top row behind.
    expectEmpty(picture, 0, 0, 120, 0, "the top row");
  }
}

TEST(PictureArt, HyamLeavesRoomForThePaintPrice) {
  // The price is printed over him at text row 14 from column 7 (left) or 29 (right), both 18
  // pixels into the figure; he is then slid away with XOR, so anything printed over his own
  // pixels would stay behind on the field.
  const Loaded loaded;
  expectEmpty(loaded.rig.g.s.hyamSprite, 18, 4, 41, 11, "the paint price");
}

}  // namespace
}  // namespace zf

namespace zf {
namespace {

TEST(PictureArt, TheSpotsAndTheirLampsStayOutOfTheStoresTheWeekEndKeeps) {
  // The week end copies x 15..135 and 186..306 off the screen into the store pictures. The
  // spots stand at x 6, 134, 179 and 305, ten wide, so their columns 0..1 and 7..9 lie in
  // those rectangles at one spot or another; a lamp lit at x 306 puts its column 0 there.
  // Anything drawn in those columns would ride along in the stores for good.
  const Loaded loaded;
  const State& s = loaded.rig.g.s;
  expectEmpty(s.spotSprite, 0, 0, 1, 15, "the spot's left columns");
  expectEmpty(s.spotSprite, 7, 0, 9, 15, "the spot's right columns");
  expectEmpty(s.markerSprite, 0, 0, 0, 6, "the lamp's left column");
}

}  // namespace
}  // namespace zf

namespace zf {
namespace {

// A bad picture file stops the game with the PC's message on the screen; the player's
// terminal also learns the file and the word it stopped at.
TEST(PictureFile, ABadFileIsNamedWithTheWordItStoppedAt) {
  struct Case {
    const char* what;
    std::function<std::string(std::vector<std::int16_t>)> text;
    const char* message;
    const char* word;
  };
  const Case cases[] = {
      {"one word short",
       [](std::vector<std::int16_t> w) {
         w.pop_back();
         return wordsText(w, "\r\n");
       },
       failure::kInputPastEnd, "word 2898 of 2898"},
      {"a word that is no number",
       [](std::vector<std::int16_t> w) {
         std::string text = wordsText(w, "\r\n");
         std::size_t at = 0;
         for (int line = 1; line < 10; ++line) {
           at = text.find("\r\n", at) + 2;
         }
         return text.insert(at, "abc,");
       },
       failure::kTypeMismatch, "word 10 of 2898"},
      {"a word no integer holds",
       [](std::vector<std::int16_t> w) { return "1,2,3,4,99999," + wordsText(w, ","); },
       failure::kOverflow, "word 5 of 2898"},
      {"a file of a few megabytes",
       [](std::vector<std::int16_t> w) {
         return std::string(2 * 1024 * 1024, ' ') + wordsText(w, ",");
       },
       failure::kBadFileMode, "no regular file of at most 1 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Rig rig;
    test::writeFile(rig.folder.path() / "pics", c.text(builtinWords()));
    try {
      loadPictures(rig.g);
      ADD_FAILURE() << "loaded";
    } catch (const MachineFailure& e) {
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_NE(e.where().find((rig.folder.path() / "pics").string()), std::string::npos)
          << e.where();
      EXPECT_NE(e.where().find(c.word), std::string::npos) << e.where();
    }
    EXPECT_FALSE(rig.m.file.isOpen());
  }
}

TEST(PictureFile, TheProgramNamesTheFileAndTheWordAndEndsWithStatus1) {
  test::TempFolder dir;
  const auto p = dir.path();
  test::writeFile(p / "pics", "1,2,3,oops\r\n");
  const std::string cmd = std::string(ZIMBRO_EXE) + " --headless --dir " + p.string() +
                          " --polls 50 2>" + (p / "err.txt").string();
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(test::readFile(p / "err.txt")
                .find("zimbro: picture file " + (p / "pics").string() +
                      ", word 4 of 2898: Type mismatch"),
            std::string::npos)
      << test::readFile(p / "err.txt");
}

}  // namespace
}  // namespace zf
