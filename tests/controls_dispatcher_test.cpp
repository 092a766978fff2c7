// The keyboard dispatcher: the key table, direction stepping, the move step with its border,
// the XOR redraw and the painting of the company's own shield.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "controls/dispatcher.h"
#include "economy/week.h"
#include "platform/failure.h"
#include "support/images.h"
#include "support/test_host.h"

namespace zf {
namespace {

using test::solidImage;

constexpr int kColourA = 1;  // pieceImageA
constexpr int kColourB = 2;  // pieceImageB

// Two pieces on an otherwise empty field, mid-week, with nothing due this pass.
struct DispatchRig : test::Rig {
  explicit DispatchRig(std::string_view keys = "") : Rig(keys) {
    State& st = g.s;
    m.screen.enterGraphicsMode();
    st.basePeriod = 20;
    st.baseStep = 6;
    st.paintPeriod = 4;
    st.weekTicks = 15500;
    st.tick = 7;  // due for no piece of period 20
    st.pieceImageA = solidImage(11, 15, kColourA);
    st.pieceImageB = solidImage(11, 15, kColourB);
    st.paintDot = solidImage(2, 2, 3);
    st.markerSprite = solidImage(7, 7, 3);
    st.rufSellerX[3] = 125;
    const Int startX[3] = {0, 137, 172};
    for (int co = 1; co <= 2; ++co) {
      st.pieceX[co] = startX[co];
      st.pieceY[co] = 86;
      st.pieceFrame[co] = 1;
      st.movePeriod[co] = 20;
      st.moveStep[co] = 6;
      st.paint(co) = 50;
      m.screen.putImage(st.pieceX[co], st.pieceY[co], st.pieceImageA);
    }
  }
  State& s() { return g.s; }
  int pixel(int x, int y) const { return m.screen.pointColour(x, y); }
  void press(char c) { m.keyboard.press(Keystroke::character(c)); }
  void pressAndDispatch(char c) {
    press(c);
    dispatchTick(g);
  }
  // Puts the company's piece at (x, y), drawn as the screen would show it.
  void placePiece(int co, int x, int y) {
    m.screen.putImage(s().pieceX[co], s().pieceY[co], s().pieceImageA);
    s().pieceX[co] = static_cast<Int>(x);
    s().pieceY[co] = static_cast<Int>(y);
    m.screen.putImage(x, y, s().pieceImageA);
  }
  int clicks() const { return tonesOf(16000); }
};

// ---------------------------------------------------------------------------------------
// Direction keys

struct DirectionCase {
  char key;
  int co;
  Int dirX, dirY;    // before
  Int wantX, wantY;  // after
};

const DirectionCase kDirectionCases[] = {
    // Left: a piece going right stops, a still one turns left, a left-going one keeps on.
    {'a', 1, 1, 0, 0, 0},
    {'a', 1, 0, 0, -1, 0},
    {'a', 1, -1, 0, -1, 0},
    {'d', 1, -1, 0, 0, 0},
    {'d', 1, 0, 0, 1, 0},
    {'d', 1, 1, 0, 1, 0},
    {'x', 1, 0, -1, 0, 0},
    {'x', 1, 0, 0, 0, 1},
    {'x', 1, 0, 1, 0, 1},
    {'w', 1, 0, 1, 0, 0},
    {'w', 1, 0, 0, 0, -1},
    {'w', 1, 0, -1, 0, -1},
    // A key at right angles turns the piece at once.
    {'a', 1, 0, 1, -1, 0},
    {'x', 1, 1, 0, 0, 1},
    {'w', 1, -1, 0, 0, -1},
    {'4', 2, 1, 0, 0, 0},
    {'4', 2, 0, 1, -1, 0},
    {'6', 2, 0, -1, 1, 0},
    {'6', 2, 1, 0, 1, 0},
    {'2', 2, 1, 0, 0, 1},
    {'2', 2, 0, -1, 0, 0},
    {'8', 2, 0, 1, 0, 0},
    {'8', 2, -1, 0, 0, -1},
};

TEST(DispatcherKeys, DirectionKeysStepOneAxisAndClearTheOther) {
  for (const DirectionCase& c : kDirectionCases) {
    SCOPED_TRACE(std::string("key ") + c.key + " from " + std::to_string(c.dirX) + "," +
                 std::to_string(c.dirY));
    DispatchRig rig;
    State& s = rig.s();
    s.dirX[c.co] = c.dirX;
    s.dirY[c.co] = c.dirY;
    s.dirX[3 - c.co] = 1;
    rig.pressAndDispatch(c.key);
    EXPECT_EQ(s.dirX[c.co], c.wantX);
    EXPECT_EQ(s.dirY[c.co], c.wantY);
    EXPECT_EQ(s.dirX[3 - c.co], 1);  // the other company's piece is not touched
    EXPECT_EQ(s.key, std::string(1, c.key));
  }
}

TEST(DispatcherKeys, UpKeyUndocksThenSteersUp) {
  for (const auto& [co, key] : {std::pair{2, '8'}, std::pair{1, 'w'}}) {
    SCOPED_TRACE(key);
    DispatchRig rig;
    State& s = rig.s();
    // Docked at seller 3, as docking leaves it.
    const int dockedX = s.rufSellerX[3] + co - 3;
    rig.placePiece(co, dockedX, 163);
    s.oldX[co] = static_cast<Int>(dockedX);
    s.oldY[co] = 163;
    s.sellerOf[co] = 3;
    s.dirX[co] = 1;
    rig.pressAndDispatch(key);
    EXPECT_EQ(s.pieceY[co], 120);
    EXPECT_EQ(s.pieceX[co], dockedX);
    EXPECT_EQ(s.dirY[co], -1);
    EXPECT_EQ(s.dirX[co], 0);
    EXPECT_EQ(s.sellerOf[co], 3);
    // The piece left the stall on screen too: the other image now stands at y 120.
    EXPECT_EQ(rig.pixel(dockedX + 5, 170), 0);
    EXPECT_EQ(rig.pixel(dockedX + 5, 125), kColourB);
  }
}

TEST(DispatcherKeys, PlungerStopsThePieceAndNotesWhereItStands) {
  for (const auto& [co, key] : {std::pair{2, '5'}, std::pair{1, 's'}}) {
    SCOPED_TRACE(key);
    DispatchRig rig;
    State& s = rig.s();
    rig.placePiece(co, 250, 50);  // far from every place of the field
    s.dirX[co] = -1;
    s.oldX[co] = 0;
    s.oldY[co] = 0;
    s.co = static_cast<Int>(3 - co);
    rig.pressAndDispatch(key);
    EXPECT_EQ(s.dirX[co], 0);
    EXPECT_EQ(s.dirY[co], 0);
    EXPECT_EQ(s.oldX[co], 250);
    EXPECT_EQ(s.oldY[co], 50);
  }
}

TEST(DispatcherKeys, SaveKeyEndsTheWeekInThisPass) {
  DispatchRig rig;
  State& s = rig.s();
  s.tick = 300;
  rig.pressAndDispatch('(');
  EXPECT_EQ(s.saveRequested, 1);
  EXPECT_EQ(s.tick, s.weekTicks - 1);
  EXPECT_EQ(rig.textRow(24).substr(2, 34),
            std::string(10, ' ') + "Saving to disk" + std::string(10, ' '));
  EXPECT_EQ(rig.m.screen.cursorRow(), 24);
  EXPECT_EQ(rig.m.screen.cursorColumn(), 37);
}

TEST(DispatcherKeys, StopKeyEndsTheProgram) {
  for (const Int mode : {Int{0}, Int{1}}) {
    SCOPED_TRACE(mode);
    DispatchRig rig;
    rig.s().whatIfMode = mode;
    rig.press('_');
    EXPECT_THROW(dispatchTick(rig.g), ProgramStop);
  }
}

TEST(DispatcherKeys, FreeSpaceKeyPrintsAtTheTopLeft) {
  DispatchRig rig;
  rig.pressAndDispatch('b');
  EXPECT_EQ(rig.textRow(1).substr(0, 7), " 60877 ");
  EXPECT_EQ(rig.m.screen.cursorRow(), 1);
}

TEST(DispatcherKeys, PauseWaitsForTheSecondP) {
  DispatchRig rig("1 p\n4 p\n5 d\n");
  dispatchTick(rig.g);
  EXPECT_EQ(rig.s().key, "p");
  EXPECT_EQ(rig.host.polls(), 4u);
  EXPECT_EQ(rig.s().dirX[1], 0);
}

TEST(DispatcherKeys, OtherKeysDoNothing) {
  DispatchRig rig;
  State& s = rig.s();
  s.dirX[1] = 1;
  s.dirY[2] = -1;
  const auto before = rig.m.screen.version();
  for (const char c : {'W', 'S', '\r', 'q', '7', ' '}) {
    rig.pressAndDispatch(c);
  }
  EXPECT_EQ(s.dirX[1], 1);
  EXPECT_EQ(s.dirY[2], -1);
  EXPECT_EQ(s.saveRequested, 0);
  EXPECT_EQ(rig.m.screen.version(), before);
}

// ---------------------------------------------------------------------------------------
// The prediction machine open

TEST(DispatcherMachineOpen, KeysSteerAndEditButNoPieceMoves) {
  DispatchRig rig;
  State& s = rig.s();
  s.whatIfMode = 1;
  s.tick = 0;          // due for every piece, but the machine holds them
  s.whatIfSel[1] = 0;  // row 1, the price
  s.price(1) = 40;
  s.dirX[2] = 1;
  rig.pressAndDispatch('a');
  EXPECT_EQ(s.dirX[1], -1);
  EXPECT_EQ(s.price(1), 39);
  EXPECT_EQ(s.tick, 0);
  EXPECT_EQ(s.pieceX[1], 137);
  EXPECT_EQ(s.pieceX[2], 172);
  EXPECT_EQ(rig.clicks(), 0);

  s.tick = 40;
  rig.pressAndDispatch('x');  // down a row, to the units sold
  EXPECT_EQ(s.dirY[1], 1);
  EXPECT_EQ(s.dirX[1], 0);
  EXPECT_EQ(s.whatIfSel[1], 1);
  EXPECT_EQ(s.tick, 0);
  EXPECT_EQ(s.pieceY[1], 86);
}

TEST(DispatcherMachineOpen, SaveKeyWaitsForTheNextWeekEnd) {
  DispatchRig rig;
  State& s = rig.s();
  s.whatIfMode = 1;
  rig.pressAndDispatch('(');
  EXPECT_EQ(s.saveRequested, 1);
  EXPECT_EQ(s.tick, 0);
  EXPECT_NE(rig.textRow(24).find("Saving to disk"), std::string::npos);
}

TEST(DispatcherMachineOpen, NoKeyStillHoldsTheClock) {
  DispatchRig rig;
  State& s = rig.s();
  s.whatIfMode = 1;
  s.tick = 1;
  s.dirX[1] = 1;
  dispatchTick(rig.g);
  EXPECT_EQ(s.tick, 0);
  EXPECT_EQ(s.pieceX[1], 137);
}

// ---------------------------------------------------------------------------------------
// The move step

// A saved file may hold a pieceFrame other than 1 or 2: the step then draws neither image,
// as the stall's dock and undock do, and the frame still switches to 3 - pieceFrame.
TEST(MoveStep, PieceFrameOtherThanOneOrTwoDrawsNothing) {
  for (const Int frame : {Int{0}, Int{5}}) {
    SCOPED_TRACE(frame);
    DispatchRig rig;
    State& s = rig.s();
    s.pieceFrame[1] = frame;
    s.tick = 40;
    s.dirX[1] = 1;
    dispatchTick(rig.g);
    EXPECT_EQ(s.pieceX[1], 143);
    EXPECT_EQ(s.pieceFrame[1], 3 - frame);
    EXPECT_EQ(rig.pixel(137, 90), kColourA);  // the image set up there stays
    EXPECT_EQ(rig.pixel(150, 90), 0);         // and none comes at the new place
  }
}

TEST(MoveStep, TravellingPieceStepsAndSwapsImages) {
  DispatchRig rig;
  State& s = rig.s();
  s.tick = 40;
  s.dirX[1] = 1;
  s.baseStep = 2;  // the step after this one
  dispatchTick(rig.g);
  EXPECT_EQ(s.oldX[1], 137);
  EXPECT_EQ(s.pieceX[1], 143);
  EXPECT_EQ(s.pieceFrame[1], 2);
  EXPECT_EQ(s.moveStep[1], 2);
  EXPECT_EQ(s.movePeriod[1], 20);
  EXPECT_EQ(rig.pixel(142, 90), 0);         // where only the old image was
  EXPECT_EQ(rig.pixel(145, 90), kColourB);  // the overlap shows the new image alone
  EXPECT_EQ(rig.pixel(153, 90), kColourB);
  EXPECT_EQ(rig.clicks(), 1);

  // The next step draws image A again.
  s.tick = 60;
  dispatchTick(rig.g);
  EXPECT_EQ(s.pieceX[1], 145);
  EXPECT_EQ(s.pieceFrame[1], 1);
  EXPECT_EQ(rig.pixel(144, 90), 0);
  EXPECT_EQ(rig.pixel(150, 90), kColourA);
  EXPECT_EQ(rig.pixel(155, 90), kColourA);
  EXPECT_EQ(rig.pixel(156, 90), 0);
}

TEST(MoveStep, PieceMovesOnlyWhenItsPeriodIsDue) {
  DispatchRig rig;
  State& s = rig.s();
  s.dirY[2] = 1;
  s.movePeriod[2] = 6;
  s.moveStep[2] = 2;
  s.tick = 8;
  dispatchTick(rig.g);
  EXPECT_EQ(s.pieceY[2], 86);
  EXPECT_EQ(s.movePeriod[2], 6);
  s.tick = 12;
  dispatchTick(rig.g);
  EXPECT_EQ(s.pieceY[2], 88);
  EXPECT_EQ(s.movePeriod[2], 20);
  EXPECT_EQ(s.moveStep[2], 6);
}

TEST(MoveStep, ZeroStepChangesTheImageInPlace) {
  DispatchRig rig;
  State& s = rig.s();
  s.tick = 0;
  s.dirX[2] = -1;
  s.moveStep[2] = 0;
  dispatchTick(rig.g);
  EXPECT_EQ(s.pieceX[2], 172);
  EXPECT_EQ(s.pieceFrame[2], 2);
  EXPECT_EQ(rig.pixel(172, 86), kColourB);
  EXPECT_EQ(rig.pixel(182, 100), kColourB);
}

struct BorderCase {
  const char* name;
  int x, y;
  Int dirX, dirY;
  bool stops;
};

const BorderCase kBorderCases[] = {
    {"left border", 7, 80, -1, 0, true},    {"just reaches x 2", 8, 80, -1, 0, false},
    {"right border", 304, 80, 1, 0, true},  {"just reaches x 309", 303, 80, 1, 0, false},
    {"top border", 51, 51, 0, -1, true},    {"just reaches y 46", 80, 52, 0, -1, false},
    {"bottom border", 80, 122, 0, 1, true}, {"just reaches y 127", 80, 121, 0, 1, false},
};

TEST(MoveStep, BorderStopsThePieceWithoutARedraw) {
  for (const BorderCase& c : kBorderCases) {
    SCOPED_TRACE(c.name);
    DispatchRig rig;
    State& s = rig.s();
    rig.placePiece(1, c.x, c.y);
    s.dirX[1] = c.dirX;
    s.dirY[1] = c.dirY;
    s.tick = 0;
    s.movePeriod[2] = 7;  // company 2 not due
    const auto before = rig.m.screen.version();
    dispatchTick(rig.g);
    if (c.stops) {
      EXPECT_EQ(s.pieceX[1], c.x);
      EXPECT_EQ(s.pieceY[1], c.y);
      EXPECT_EQ(s.dirX[1], 0);
      EXPECT_EQ(s.dirY[1], 0);
      EXPECT_EQ(s.pieceFrame[1], 1);
      EXPECT_EQ(rig.m.screen.version(), before);
      EXPECT_EQ(rig.clicks(), 0);
    } else {
      EXPECT_EQ(s.pieceX[1], c.x + 6 * c.dirX);
      EXPECT_EQ(s.pieceY[1], c.y + 6 * c.dirY);
      EXPECT_EQ(s.pieceFrame[1], 2);
      EXPECT_EQ(rig.clicks(), 1);
    }
    EXPECT_EQ(s.movePeriod[1], 20);
    EXPECT_EQ(s.moveStep[1], 6);
  }
}

TEST(MoveStep, DockedPieceNeverMoves) {
  DispatchRig rig;
  State& s = rig.s();
  rig.placePiece(1, 123, 163);
  s.dirY[1] = -1;
  s.tick = 0;
  dispatchTick(rig.g);
  EXPECT_EQ(s.pieceY[1], 163);
  EXPECT_EQ(s.dirY[1], 0);
}

TEST(MoveStep, StillPieceIsNeitherRedrawnNorPaintedButReset) {
  DispatchRig rig;
  State& s = rig.s();
  rig.placePiece(1, 60, 70);  // on its own shield
  s.movePeriod[1] = 4;
  s.moveStep[1] = 2;
  s.movePeriod[2] = 4;
  s.moveStep[2] = 0;
  s.baseStep = 2;
  s.tick = 8;
  const auto before = rig.m.screen.version();
  dispatchTick(rig.g);
  for (int co = 1; co <= 2; ++co) {
    EXPECT_EQ(s.movePeriod[co], 20);
    EXPECT_EQ(s.moveStep[co], 2);
    EXPECT_EQ(s.pieceFrame[co], 1);
  }
  EXPECT_EQ(s.paint(1), 50);
  EXPECT_EQ(rig.m.screen.version(), before);
  EXPECT_EQ(rig.clicks(), 0);
}

// ---------------------------------------------------------------------------------------
// Painting the shields

struct PaintCase {
  const char* name;
  int co;
  int x, y;  // the piece's place after its step (a step of 0, travelling)
  bool paints;
};

const PaintCase kPaintCases[] = {
    {"company 1, left edge", 1, 34, 70, true},
    {"company 1, left of the shield", 1, 33, 70, false},
    {"company 1, right edge", 1, 104, 70, true},
    {"company 1, right of the shield", 1, 105, 70, false},
    {"company 1, top edge", 1, 60, 56, true},
    {"company 1, above the shield", 1, 60, 55, false},
    {"company 1, bottom edge", 1, 60, 79, true},
    {"company 1, below the shield", 1, 60, 80, false},
    {"company 1 on company 2's shield", 1, 240, 70, false},
    {"company 2, left edge", 2, 210, 70, true},
    {"company 2, left of the shield", 2, 209, 70, false},
    {"company 2, right edge", 2, 280, 56, true},
    {"company 2, right of the shield", 2, 281, 70, false},
    {"company 2 on company 1's shield", 2, 60, 70, false},
};

TEST(Painting, OwnShieldOnly) {
  for (const PaintCase& c : kPaintCases) {
    SCOPED_TRACE(c.name);
    DispatchRig rig;
    State& s = rig.s();
    rig.placePiece(c.co, c.x, c.y);
    s.dirX[c.co] = 1;
    s.moveStep[c.co] = 0;
    s.tick = 0;
    s.movePeriod[3 - c.co] = 7;
    dispatchTick(rig.g);
    if (c.paints) {
      EXPECT_EQ(s.paint(c.co), 49);
      EXPECT_EQ(s.movePeriod[c.co], 4);
      EXPECT_EQ(s.moveStep[c.co], 2);
      EXPECT_EQ(rig.pixel(c.x + 5, c.y - 2), 3);
      EXPECT_EQ(rig.pixel(c.x + 6, c.y - 1), 3);
      EXPECT_EQ(rig.pixel(c.x + 4, c.y - 2), 0);
    } else {
      EXPECT_EQ(s.paint(c.co), 50);
      EXPECT_EQ(s.movePeriod[c.co], 20);
      EXPECT_EQ(s.moveStep[c.co], 6);
    }
  }
}

TEST(Painting, ZoneIsTestedAfterTheStep) {
  DispatchRig rig;
  State& s = rig.s();
  rig.placePiece(1, 30, 70);
  s.dirX[1] = 1;
  s.tick = 0;
  dispatchTick(rig.g);  // 30 + 6 = 36: on the shield
  EXPECT_EQ(s.pieceX[1], 36);
  EXPECT_EQ(s.paint(1), 49);
}

TEST(Painting, StopsAtZeroPaint) {
  DispatchRig rig;
  State& s = rig.s();
  rig.placePiece(1, 40, 70);
  s.paint(1) = 2;
  s.dirX[1] = 1;
  for (int pass = 0; pass < 4; ++pass) {
    s.tick = 0;
    dispatchTick(rig.g);
  }
  EXPECT_EQ(s.paint(1), 0);
  // Two painting steps of 2, then plain steps of 6.
  EXPECT_EQ(s.pieceX[1], 40 + 6 + 2 + 2 + 6);
  EXPECT_EQ(s.moveStep[1], 6);
  EXPECT_EQ(s.movePeriod[1], 20);
}

// ---------------------------------------------------------------------------------------
// A replay on a fresh field: company 1 drives up to the top border and stops there.

TEST(DispatcherReplay, Company1DrivesUpToTheTopBorder) {
  DispatchRig rig("1 w\n");
  State& s = rig.s();
  rig.m.screen.clearScreen();
  // The week's set-up needs the rest of the field's images and tables.
  s.hyamSprite = solidImage(63, 21, 1);
  s.groundLineSprite = solidImage(105, 1, 3);
  s.spotSprite = solidImage(10, 16, 2);
  s.rufStallSprite = solidImage(32, 43, 1);
  s.store1Picture = solidImage(121, 63, 0);
  s.store2Picture = solidImage(121, 63, 0);
  const Int groundY[9] = {0, 192, 150, 120, 97, 82, 73, 67, 64};
  const Int spots[5] = {0, 6, 305, 134, 179};
  for (int j = 1; j <= 8; ++j) {
    s.groundLineY[j] = groundY[j];
  }
  for (int j = 1; j <= 4; ++j) {
    s.spotX[j] = spots[j];
  }
  for (int k = 1; k <= 6; ++k) {
    s.rufSellerX[k] = static_cast<Int>(29 + 48 * (k - 1));
    s.rufSellerQuality[k] = static_cast<Int>(k % 3 + 1);
  }
  s.paintBasePrice = 60;
  s.tick = 0;
  setUpWeek(rig.g);
  ASSERT_EQ(s.pieceY[1], 86);

  // The tick loop's own count, one pass at a time.
  for (int pass = 0; pass < 400; ++pass) {
    dispatchTick(rig.g);
    s.tick = static_cast<Int>(s.tick + 1);
  }
  EXPECT_EQ(s.pieceX[1], 137);
  EXPECT_EQ(s.pieceY[1], 50);
  EXPECT_EQ(s.dirY[1], 0);
  EXPECT_EQ(s.pieceY[2], 86);
  // The first step had a step of 0 and only changed the image; six steps of 6 then took
  // the piece from 86 to 50, and the seventh met the border.
  EXPECT_EQ(rig.clicks(), 7);
  EXPECT_EQ(rig.pixel(137, 50), s.pieceFrame[1] == 1 ? kColourA : kColourB);
  EXPECT_EQ(rig.pixel(137, 86 + 14), 0);
}

// The same drive in the whole game: the menu's "p" and "1" (a new Beginner game), then "w".
// The state file at the end shows company 1's piece stopped at the top border.
std::vector<int> stateArray(const std::string& json, const std::string& name) {
  std::vector<int> values;
  const auto at = json.find("\"" + name + "\": [");
  if (at == std::string::npos) {
    return values;
  }
  std::istringstream in(json.substr(json.find('[', at) + 1));
  int v = 0;
  char separator = 0;
  while (values.size() < 2 && in >> v) {
    values.push_back(v);
    in >> separator;
  }
  return values;
}

TEST(DispatcherReplay, NewBeginnerGameDrivesUpToTheTopBorder) {
  test::TempFolder dir;
  const auto p = dir.path();
  test::writeFile(p / "keys.txt", "; menu: play, beginner; then company 1 up\n1 p\n2 1\n3 w\n");
  const std::string cmd = std::string(ZIMBRO_EXE) + " --headless --dir " + p.string() + " --keys " +
                          (p / "keys.txt").string() + " --polls 400 --state " +
                          (p / "s.json").string() + " 2>" + (p / "err.txt").string();
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::readFile(p / "err.txt");
  const std::string state = test::readFile(p / "s.json");
  EXPECT_EQ(stateArray(state, "pieceX"), (std::vector<int>{137, 172}));
  EXPECT_EQ(stateArray(state, "pieceY"), (std::vector<int>{50, 86}));
  EXPECT_EQ(stateArray(state, "dirY"), (std::vector<int>{0, 0}));
  EXPECT_EQ(stateArray(state, "paint"), (std::vector<int>{50, 50}));
}

}  // namespace
}  // namespace zf
