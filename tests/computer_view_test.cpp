// The computer player's view: what it reads off the screen, for each company.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <tuple>
#include <utility>

#include "computer/computer_player.h"
#include "computer/shield_view.h"
#include "computer/sight.h"
#include "computer/view.h"
#include "controls/company_keys.h"
#include "controls/whatif.h"
#include "field/auction.h"
#include "frame/startup.h"
#include "frame/status.h"
#include "platform/failure.h"
#include "support/computer_games.h"
#include "support/test_host.h"

namespace zf::computer {
namespace {

struct AtTheField {};

// Types "p" and "1", and stops the run at the first poll of the first week's play field.
class StartAndStop : public KeySource {
 public:
  explicit StartAndStop(const Game*& game) : game_(game) {}
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override {
    if (poll == 2) {
      out.push_back(Keystroke::character('p'));
    } else if (poll == 4) {
      out.push_back(Keystroke::character('1'));
    } else if (poll > 4 && game_->s.pieceY[1] == 86) {
      throw AtTheField{};
    }
  }

 private:
  const Game*& game_;
};

// A fresh game at its first pass of play, screen and all.
struct FieldRig {
  FieldRig() : host(options(folder)), m(host), g(m) {
    gameSeen = &g;
    try {
      startUp(g);
    } catch (const AtTheField&) {
    }
  }
  static HeadlessOptions options(const test::TempFolder& folder) {
    HeadlessOptions o;
    o.gameFolder = folder.path();
    o.programFolder = folder.path();
    o.sources = {std::make_shared<StartAndStop>(gameSeen)};
    return o;
  }
  // Moves a piece as the dispatcher does: the image off its place, the other one on the new.
  void movePiece(int co, int x, int y) {
    State& s = g.s;
    const Image& shown = s.pieceFrame[co] == 1 ? s.pieceImageA : s.pieceImageB;
    const Image& next = s.pieceFrame[co] == 1 ? s.pieceImageB : s.pieceImageA;
    m.screen.putImage(s.pieceX[co], s.pieceY[co], shown);
    m.screen.putImage(x, y, next);
    s.pieceFrame[co] = static_cast<Int>(3 - s.pieceFrame[co]);
    s.pieceX[co] = static_cast<Int>(x);
    s.pieceY[co] = static_cast<Int>(y);
  }
  static inline const Game* gameSeen = nullptr;
  test::TempFolder folder;
  HeadlessHost host;
  Machine m;
  Game g;
};

using test::viewOf;

ShieldView shieldOf(const Game& g, int company, bool piecesOnTop) {
  return readShield(g.m.screen, sightOf(g, company), company, piecesOnTop);
}

// Whether the picture stands at (x, y): every lit pixel of it shows there, but in rows that a
// line of the ground crosses (lit on both sides of the picture), where it is put over the line.
bool pictureAt(const Screen& screen, const Image& image, int x, int y) {
  const int width = image[0] / 2;
  const int height = image[1];
  const int bytesPerRow = (2 * width + 7) / 8;
  for (int r = 0; r < height; ++r) {
    if (screen.pointColour(x - 1, y + r) != 0 && screen.pointColour(x + width, y + r) != 0) {
      continue;
    }
    for (int c = 0; c < width; ++c) {
      const int byteIndex = r * bytesPerRow + c / 4;
      const auto word = static_cast<std::uint16_t>(image[2 + byteIndex / 2]);
      const int byte = byteIndex % 2 == 0 ? (word & 0xFF) : (word >> 8);
      const int pixel = (byte >> (6 - 2 * (c % 4))) & 3;
      if (pixel != 0 && screen.pointColour(x + c, y + r) != pixel) {
        return false;
      }
    }
  }
  return true;
}

// Whether the screen shows the picture alone at (x, y): every pixel of its box, lit or dark,
// is the picture's, but in a row or two that a line of the ground crosses. Over anything
// wider (the shield, a picture) it is not alone.
bool pictureAloneAt(const Screen& screen, const Image& image, int x, int y) {
  const int width = image[0] / 2;
  const int height = image[1];
  const int bytesPerRow = (2 * width + 7) / 8;
  int crossed = 0;
  for (int r = 0; r < height; ++r) {
    if (screen.pointColour(x - 1, y + r) != 0 && screen.pointColour(x + width, y + r) != 0) {
      if (++crossed > 2) {
        return false;
      }
      continue;
    }
    for (int c = 0; c < width; ++c) {
      const int byteIndex = r * bytesPerRow + c / 4;
      const auto word = static_cast<std::uint16_t>(image[2 + byteIndex / 2]);
      const int byte = byteIndex % 2 == 0 ? (word & 0xFF) : (word >> 8);
      if (screen.pointColour(x + c, y + r) != ((byte >> (6 - 2 * (c % 4))) & 3)) {
        return false;
      }
    }
  }
  return true;
}

// Watches real games before every poll: each moving picture the sight copies from the game
// (the pieces, the Rufs, the clock's star, the buyer, the paint can, the conveyor lamps)
// stands on the screen where the sight has it, and each piece's way is the way its next step
// on the screen goes.
class Witness : public KeySource {
 public:
  explicit Witness(Game*& game) : game_(game) {}
  void keysBefore(std::uint64_t, std::vector<Keystroke>&) override {
    const Game& g = *game_;
    const State& s = g.s;
    const Screen& screen = g.m.screen;
    // Only the field's passes of play, once its pictures are up.
    if (!screen.graphicsMode() || s.whatIfMode != 0 || s.pieceX[1] == 0 ||
        buildView(screen, sightOf(g, 1), 1, false).phase != Phase::kField) {
      havePrevious_ = false;
      return;
    }
    const Sight sight = sightOf(g, 1);
    for (int co = 1; co <= 2; ++co) {
      const PieceView& p = sight.pieces[co];
      const Image& shown = *sight.pieceImages[sight.pieceFrameB[co] ? 1 : 0];
      if (p.y != kDockedY) {
        ++pieceMoments;
        if (pictureAloneAt(screen, shown, p.x, p.y)) {
          ++pieceSeen;
          // Not a step off: the picture does not stand a step beside its place as well.
          for (const auto& [dx, dy] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}}) {
            EXPECT_FALSE(pictureAloneAt(screen, shown, p.x + dx, p.y + dy))
                << "company " << co << " at " << p.x << "," << p.y;
          }
        }
      }
      if (havePrevious_) {
        checkWay(co, last_.pieces[co], p, s.key);
      }
    }
    for (const RufView& r : sightOf(g, 2).rufs) {
      ++rufMoments;
      rufSeen += pictureAt(screen, s.rufSprite, r.x, r.y) ? 1 : 0;
    }
    for (const RufView& r : sight.rufs) {
      ++rufMoments;
      rufSeen += pictureAt(screen, s.rufSprite, r.x, r.y) ? 1 : 0;
    }
    ++clockMoments;
    clockSeen += pictureAt(screen, s.markerSprite, sight.clockX, 5) ? 1 : 0;
    if (sight.buyerWalking) {
      ++buyerMoments;
      buyerSeen += pictureAt(screen, s.buyerWalk(s.buyerStep), sight.buyerX, 0) ? 1 : 0;
    }
    const auto pieceOver = [&](const Image& image, int x, int y) {
      for (int co = 1; co <= 2; ++co) {
        const PieceView& p = sight.pieces[co];
        if (p.x < x + image[0] / 2 && x < p.x + s.pieceImageA[0] / 2 && p.y < y + image[1] &&
            y < p.y + s.pieceImageA[1]) {
          return true;
        }
      }
      return false;
    };
    const int canX = 2 * sight.canOffset + s.auctioneerX + 25;
    if (sight.canShown && !pieceOver(s.paintCanSprite, canX, 118)) {
      ++canMoments;
      if (pictureAt(screen, s.paintCanSprite, canX, 118)) {
        ++canSeen;
      } else {
        for (int d = -6; d <= 6; ++d) {
          canBeside += d != 0 && pictureAt(screen, s.paintCanSprite, canX + d, 118) ? 1 : 0;
        }
      }
    }
    // Each company's conveyor lamp, put on and off by the same XOR put: lit, its place shows
    // the place as it stood unlit with the lamp's picture put over it.
    for (int co = 1; co <= 2; ++co) {
      const bool lit = co == 1 ? sight.lampLit : sightOf(g, 2).lampLit;
      const int lampX = s.spotX[co] + 1;
      const std::vector<int> box = boxAt(screen, s.markerSprite, lampX, 65, false);
      // A piece over the lamp's place is drawn over it as well: those moments (and the unlit
      // place seen before them) tell nothing of the lamp.
      if (pieceOver(s.markerSprite, lampX, 65)) {
        unlit_[co].clear();
      } else if (!lit) {
        unlit_[co] = box;
      } else if (!unlit_[co].empty()) {
        ++lampMoments;
        std::vector<int> expected = unlit_[co];
        const std::vector<int> lamp = boxAt(screen, s.markerSprite, 0, 0, true);
        for (std::size_t i = 0; i < expected.size(); ++i) {
          expected[i] ^= lamp[i];
        }
        lampAgrees += box == expected ? 1 : 0;
      }
    }
    last_ = sight;
    havePrevious_ = true;
  }

  int pieceMoments = 0, pieceSeen = 0, rufMoments = 0, rufSeen = 0;
  int clockMoments = 0, clockSeen = 0, buyerMoments = 0, buyerSeen = 0;
  int canMoments = 0, canSeen = 0, canBeside = 0, lampMoments = 0, lampAgrees = 0;
  int steps = 0, stillMoments = 0;

 private:
  // From one poll to the next, unless the poll read a key of that company (which turns the
  // piece at once): a piece going a way steps that way or not at all, a still one stays.
  void checkWay(int co, const PieceView& before, const PieceView& now, zf::Key key) {
    const CompanyKeys& keys = keysOfCompany(co);
    for (const char c : {keys.up, keys.left, keys.right, keys.down, keys.plunger}) {
      if (key.is(c)) {
        return;
      }
    }
    const int dx = now.x - before.x;
    const int dy = now.y - before.y;
    if (before.y == kDockedY || now.y == kDockedY || std::abs(dx) + std::abs(dy) > 4) {
      return;  // into or out of a stall, or a field set up anew
    }
    if (dx == 0 && dy == 0) {
      stillMoments += before.dirX == 0 && before.dirY == 0 ? 1 : 0;
      return;
    }
    ++steps;
    EXPECT_EQ((dx > 0) - (dx < 0), before.dirX) << "company " << co << " stepped " << dx;
    EXPECT_EQ((dy > 0) - (dy < 0), before.dirY) << "company " << co << " stepped " << dy;
    // And the way it is going after a step is the way of that step, or none once it stops.
    EXPECT_TRUE((now.dirX == before.dirX && now.dirY == before.dirY) ||
                (now.dirX == 0 && now.dirY == 0))
        << "company " << co;
  }

  // The pixels of the picture's box at (x, y) on the screen, or of the picture itself.
  static std::vector<int> boxAt(const Screen& screen, const Image& image, int x, int y,
                                bool picture) {
    const int width = image[0] / 2;
    const int height = image[1];
    const int bytesPerRow = (2 * width + 7) / 8;
    std::vector<int> pixels;
    for (int r = 0; r < height; ++r) {
      for (int c = 0; c < width; ++c) {
        const int byteIndex = r * bytesPerRow + c / 4;
        const auto word = static_cast<std::uint16_t>(image[2 + byteIndex / 2]);
        const int byte = byteIndex % 2 == 0 ? (word & 0xFF) : (word >> 8);
        pixels.push_back(picture ? (byte >> (6 - 2 * (c % 4))) & 3
                                 : screen.pointColour(x + c, y + r));
      }
    }
    return pixels;
  }

  Game*& game_;
  std::vector<int> unlit_[3];
  Sight last_;
  bool havePrevious_ = false;
};

TEST(ComputerView, EveryMovingPictureStandsWhereTheSightHasIt) {
  for (const auto& [one, two, polls] :
       {std::tuple{ComputerLevel::kHard, ComputerLevel::kEasy, 60'000},
        {ComputerLevel::kNormal, ComputerLevel::kHard, 40'000}}) {
    Game* game = nullptr;
    auto witness = std::make_shared<Witness>(game);
    test::playComputers(static_cast<std::uint64_t>(polls), one, two, witness, game);
    const Witness& w = *witness;
    // Where a piece crosses its shield or another picture (each drawn over the other) the
    // screen cannot tell it apart; wherever it stands alone (a quarter of the time and more:
    // about 30% in these games) it stands exactly where the sight has it, and never a step
    // beside. The Rufs and the clock's star are matched by their lit pixels.
    EXPECT_GT(w.pieceMoments, polls / 2);
    EXPECT_GT(w.pieceSeen, w.pieceMoments / 4);
    EXPECT_GT(w.rufMoments, 10'000);
    EXPECT_GT(w.rufSeen, w.rufMoments * 2 / 3);
    EXPECT_GT(w.clockSeen, w.clockMoments * 4 / 5);
    // The buyer walks over the prices and the clock (about half its steps); the can, where no
    // piece stands over it, stands where its creep puts it (the buyer and other pictures cross it
    // now and then) and never beside it; the lamp, where no piece stands
    // over it, shows lit exactly when the sight says.
    EXPECT_GT(w.buyerMoments, 10'000);
    EXPECT_GT(w.buyerSeen, w.buyerMoments * 2 / 5);
    EXPECT_GT(w.canMoments, 10'000);
    EXPECT_GT(w.canSeen, w.canMoments * 4 / 5);
    EXPECT_EQ(w.canBeside, 0) << "the can shown beside where the sight has it";
    EXPECT_GT(w.lampMoments, 10'000);
    EXPECT_EQ(w.lampAgrees, w.lampMoments);
    EXPECT_GT(w.steps, 500) << "the pieces' steps compared with their way";
    EXPECT_GT(w.stillMoments, 10'000);
  }
}

TEST(ComputerView, TheFieldAsEachCompanySeesIt) {
  FieldRig rig;
  State& s = rig.g.s;
  s.rufX[2] = 100;
  s.rufY[2] = 110;
  s.rufX[7] = 200;
  s.rufY[7] = 99;
  s.dirX[2] = -1;
  s.auctionActive = 1;
  rig.m.screen.putImage(100, 110, s.rufSprite);
  rig.m.screen.putImage(200, 99, s.rufSprite);
  const View one = viewOf(rig.g, 1);
  const View two = viewOf(rig.g, 2);
  // The moving pictures stand on the screen where the sight has them.
  for (const View* v : {&one, &two}) {
    EXPECT_TRUE(pictureAt(rig.m.screen, s.pieceImageA, v->own.x, v->own.y));
    EXPECT_FALSE(pictureAt(rig.m.screen, s.pieceImageA, v->own.x + 2, v->own.y));
    EXPECT_TRUE(pictureAt(rig.m.screen, s.rufSprite, v->rufs[0].x, v->rufs[0].y));
  }
  ASSERT_EQ(one.phase, Phase::kField);
  ASSERT_EQ(two.phase, Phase::kField);
  EXPECT_EQ(one.own.x, 137);
  EXPECT_EQ(one.other.x, 172);
  EXPECT_EQ(one.other.dirX, -1);
  EXPECT_EQ(two.own.x, 172);
  EXPECT_EQ(two.own.dirX, -1);
  ASSERT_EQ(one.rufs.size(), 1u) << "only its own Rufs";
  EXPECT_EQ(one.rufs[0].x, 100);
  ASSERT_EQ(two.rufs.size(), 1u);
  EXPECT_EQ(two.rufs[0].y, 99);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(one.sellerPrice[k], s.rufPrice[k]) << "read off row 20";
    EXPECT_EQ(one.sellerX[k], 29 + 48 * (k - 1));
  }
  EXPECT_TRUE(one.auctionOpen);
  EXPECT_EQ(one.paintPrice, 70) << "the first week opens at 70, under Hyam on the left";
  EXPECT_EQ(one.weekParity, 0);
  EXPECT_EQ(one.auctioneerX, 30);
  EXPECT_EQ(one.highBidder, 0) << "no bid seen";
  // The week clock starts at x 114 for 15500 passes: the whole week is ahead.
  EXPECT_NEAR(one.passesLeft, 15500, 100);
  EXPECT_EQ(one.cash, 1200);
  EXPECT_EQ(one.otherCash, 1200);
  EXPECT_EQ(one.price, 40);
  EXPECT_EQ(one.paint, 50) << "its own count: the paint every company starts with";

  // A figure the screen does not show yet is not seen: the cash line tells the cash.
  s.cash(1) = 77;
  EXPECT_EQ(viewOf(rig.g, 1).cash, 1200);
  showCash(rig.g, 1);
  EXPECT_EQ(viewOf(rig.g, 1).cash, 77);
  s.cash(2) = -35;
  showCash(rig.g, 2);
  EXPECT_EQ(viewOf(rig.g, 1).otherCash, -35);
  s.paintPrice = 125;
  showPaintPrice(rig.g);
  EXPECT_EQ(viewOf(rig.g, 2).paintPrice, 125);
}

TEST(ComputerView, TheShieldIsReadFromTheScreenThroughThePieces) {
  FieldRig rig;
  // A fresh ship: its shield bare inside the frame, 68 x 23 pixels; the top row is frame.
  const ShieldView fresh = shieldOf(rig.g, 1, true);
  EXPECT_EQ(fresh.pixels, 68 * 24);
  EXPECT_EQ(fresh.barePixels, 68 * 23);
  EXPECT_EQ(fresh.bareCells(), 35 * 12);
  EXPECT_EQ(shieldOf(rig.g, 2, true).bareCells(), 34 * 12);

  // A dab of paint where the piece at (41, 60) would put it: that cell is painted.
  rig.m.screen.putImage(41 + 5, 60 - 2, rig.g.s.paintDot, PutAction::Pset);
  ShieldView dabbed = shieldOf(rig.g, 1, true);
  EXPECT_EQ(dabbed.barePixels, fresh.barePixels - 4);
  EXPECT_FALSE(dabbed.isBare(3, 2));
  EXPECT_TRUE(dabbed.isBare(4, 2));
  EXPECT_TRUE(dabbed.isBare(3, 3));

  // Both pieces over the shield change nothing that is read.
  rig.movePiece(1, 45, 56);
  rig.movePiece(2, 60, 70);
  const ShieldView under = shieldOf(rig.g, 1, true);
  EXPECT_EQ(under.barePixels, dabbed.barePixels);
  EXPECT_EQ(under.bare, dabbed.bare);
  // Read as a plain picture (the price entry's), the pieces would count as paint.
  EXPECT_LT(shieldOf(rig.g, 1, false).barePixels, dabbed.barePixels);

  // A storm's strike takes paint off again.
  rig.m.screen.unplot(46, 58);
  EXPECT_TRUE(shieldOf(rig.g, 1, true).isBare(3, 2));
}

// The shield as a person would work it out pixel by pixel: the area's pixels with the pieces
// taken off, and a cell bare while a pixel of its dot is black.
ShieldView shieldByPixels(const Screen& screen, const Sight& sight, int company) {
  const int left = 176 * (company - 1) + 41;
  int area[24][68];
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 68; ++x) {
      area[y][x] = screen.pointColour(left + x, 53 + y);
      for (int co = 1; co <= 2; ++co) {
        const Image& piece = *sight.pieceImages[sight.pieceFrameB[co] ? 1 : 0];
        const int px = left + x - sight.pieces[co].x;
        const int py = 53 + y - sight.pieces[co].y;
        const int width = piece[0] / 2;
        if (px < 0 || py < 0 || px >= width || py >= piece[1]) {
          continue;
        }
        const int byteIndex = py * ((2 * width + 7) / 8) + px / 4;
        const auto word = static_cast<std::uint16_t>(piece[2 + byteIndex / 2]);
        const int byte = byteIndex % 2 == 0 ? (word & 0xFF) : (word >> 8);
        area[y][x] ^= (byte >> (6 - 2 * (px % 4))) & 3;
      }
    }
  }
  ShieldView shield;
  shield.firstX = company == 1 ? 35 : 212;
  shield.columns = company == 1 ? 35 : 34;
  shield.pixels = 68 * 24;
  for (const auto& row : area) {
    for (const int pixel : row) {
      shield.barePixels += pixel == 0 ? 1 : 0;
    }
  }
  const int shift = left - 5 - shield.firstX;
  for (int r = 0; r < ShieldView::kRows; ++r) {
    for (int c = 0; c < shield.columns; ++c) {
      bool bare = false;
      for (const int y : {2 * r + 1, std::min(2 * r + 2, 23)}) {
        for (const int x : {2 * c - shift, 2 * c - shift + 1}) {
          bare = bare || (x >= 0 && x < 68 && area[y][x] == 0);
        }
      }
      shield.bare[static_cast<std::size_t>(r * ShieldView::kMaxColumns + c)] = bare;
    }
  }
  return shield;
}

TEST(ComputerView, TheShieldReadsAsPixelByPixelWhereverThePaintAndThePiecesAre) {
  FieldRig rig;
  Screen& screen = rig.m.screen;
  std::srand(27);
  // Rounds of paint (more of it each round, any colour, up to the area's edges) with the
  // pieces anywhere over and around both shields, in either picture.
  for (int round = 0; round < 60; ++round) {
    for (int dot = 0; dot < 8 * round; ++dot) {
      const int co = 1 + std::rand() % 2;
      const int x = 176 * (co - 1) + 41 + std::rand() % 68;
      const int y = 53 + std::rand() % 24;
      screen.plot(x, y, std::rand() % 4);
    }
    for (int co = 1; co <= 2; ++co) {
      Sight sight = sightOf(rig.g, co);
      for (int c = 1; c <= 2; ++c) {
        sight.pieces[c].x = 176 * (co - 1) + 20 + std::rand() % 110;
        sight.pieces[c].y = 40 + std::rand() % 45;
        sight.pieceFrameB[c] = std::rand() % 2 == 1;
      }
      const ShieldView read = readShield(screen, sight, co, true);
      const ShieldView byPixels = shieldByPixels(screen, sight, co);
      ASSERT_EQ(read.barePixels, byPixels.barePixels) << "round " << round << ", company " << co;
      ASSERT_EQ(read.bare, byPixels.bare) << "round " << round << ", company " << co;
      ASSERT_EQ(read.bareCells(), static_cast<int>(byPixels.bare.count()));
      ASSERT_EQ(read.columns, byPixels.columns);
    }
  }
}

TEST(ComputerView, BetweenTheWeeksAndTheMenusTheScreenSaysWhereItIs) {
  FieldRig rig;
  State& s = rig.g.s;
  s.whatIfMode = 1;
  s.figure[2][kPrice] = 55;
  s.figure[2][kUnitsSold] = 12;
  whatIfOpen(rig.g);
  View machine = viewOf(rig.g, 2);
  ASSERT_EQ(machine.phase, Phase::kWhatIf);
  EXPECT_EQ(machine.figures[1], 55);
  EXPECT_EQ(machine.figures[2], 12);
  EXPECT_EQ(machine.selectedRow, 0) << "no row is highlighted before a key";
  s.whatIfSel[2] = 2;
  s.co = 2;
  whatIfAdjust(rig.g, 0);
  machine = viewOf(rig.g, 2);
  EXPECT_EQ(machine.selectedRow, 3);
  EXPECT_EQ(viewOf(rig.g, 1).selectedRow, 0) << "the other panel";
  whatIfLeave(rig.g);
  EXPECT_TRUE(viewOf(rig.g, 2).leftMachine);

  Screen& screen = rig.m.screen;
  screen.enterGraphicsMode();
  screen.clearScreen();
  s.whatIfMode = 0;
  screen.locate(15, 3);
  screen.printItems({"Set your price for the coming week."});
  EXPECT_EQ(viewOf(rig.g, 1).phase, Phase::kPriceEntry);
  screen.clearScreen();
  screen.locate(10, 9);
  screen.printItems({"To launch, press button."});
  EXPECT_EQ(viewOf(rig.g, 1).phase, Phase::kLaunchOffer);
  screen.clearScreen();
  screen.locate(8, 12);
  screen.printItems({"P = Play new game"});
  EXPECT_EQ(viewOf(rig.g, 1).phase, Phase::kMenu);
  screen.clearScreen();
  screen.locate(10, 6);
  screen.printItems({"1=Beginner  2=Expert  3=Tycoon"});
  EXPECT_EQ(viewOf(rig.g, 2).phase, Phase::kLevelChoice);
  // The words drawn over a picture are no words a player reads.
  screen.fillBox(0, 72, 319, 79, 1);
  EXPECT_NE(viewOf(rig.g, 2).phase, Phase::kLevelChoice);
}

}  // namespace
}  // namespace zf::computer
