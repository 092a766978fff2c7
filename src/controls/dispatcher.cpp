// The keyboard dispatcher: one key a pass, the pieces' moves and the painting of shields.
#include "controls/dispatcher.h"

#include "controls/company_keys.h"
#include "controls/whatif.h"
#include "field/plunger.h"
#include "field/rufs.h"
#include "frame/piece.h"
#include "platform/numbers.h"
#include "startup/menu.h"

namespace zf {
namespace {

// The play area of a free piece's top-left corner.
constexpr Int kLeftBorder = 2, kRightBorder = 309, kTopBorder = 46, kBottomBorder = 127;

Int sgn(int v) { return static_cast<Int>((v > 0) - (v < 0)); }

// A direction key moves its axis one step its way: from the other way to still, from still
// to its way, and no further.
Int towardMinus(Int d) { return static_cast<Int>(d - sgn(d + 1)); }
Int towardPlus(Int d) { return static_cast<Int>(d - sgn(d - 1)); }

bool is(Key key, char c) { return key.is(c); }

// While the machine is open the same keys edit the company's figures too.
void whatIfAdjustIfOpen(Game& g, int co, int step) {
  if (g.s.whatIfMode == 1) {
    g.s.co = static_cast<Int>(co);
    whatIfAdjust(g, step);
  }
}
void whatIfSelectIfOpen(Game& g, int co, int step) {
  if (g.s.whatIfMode == 1) {
    g.s.co = static_cast<Int>(co);
    whatIfSelectRow(g, step);
  }
}

void companyKeys(Game& g, int co) {
  State& s = g.s;
  const Key key = s.key;
  const CompanyKeys& k = keysOfCompany(co);
  // The up key first takes a docked piece out of its stall, then steers it up like any other.
  if (is(key, k.up) && s.pieceY[co] == kDockedY) {
    s.co = static_cast<Int>(co);
    undock(g);
  }
  if (is(key, k.left)) {
    s.dirX[co] = towardMinus(s.dirX[co]);
    s.dirY[co] = 0;
    whatIfAdjustIfOpen(g, co, -1);
  }
  if (is(key, k.right)) {
    s.dirX[co] = towardPlus(s.dirX[co]);
    s.dirY[co] = 0;
    whatIfAdjustIfOpen(g, co, +1);
  }
  if (is(key, k.down)) {
    s.dirY[co] = towardPlus(s.dirY[co]);
    s.dirX[co] = 0;
    whatIfSelectIfOpen(g, co, +1);
  }
  if (is(key, k.up)) {
    s.dirY[co] = towardMinus(s.dirY[co]);
    s.dirX[co] = 0;
    whatIfSelectIfOpen(g, co, -1);
  }
  if (is(key, k.plunger)) {
    s.dirX[co] = 0;
    s.dirY[co] = 0;
    s.co = static_cast<Int>(co);
    s.oldX[co] = s.pieceX[co];
    s.oldY[co] = s.pieceY[co];
    plungerAction(g);
  }
}

void commonKeys(Game& g) {
  State& s = g.s;
  const Key key = s.key;
  if (is(key, '_')) {
    g.m.stopProgram();
  }
  if (is(key, 'p')) {
    pauseGame(g);
  }
  if (is(key, '(')) {
    s.saveRequested = 1;
    // The tick loop adds one after the dispatcher and finds the week over in this pass.
    s.tick = static_cast<Int>(s.weekTicks - 1);
    g.m.screen.locate(24, 3);
    g.m.screen.printItems({spaces(10), "Saving to disk", spaces(10)});
  }
  if (is(key, 'b')) {
    g.m.screen.locate(1, 1);
    g.m.screen.printItems({g.m.freeSpace()});
  }
}

// Out of line: most passes have no key, and keep their way in and out short.
[[gnu::noinline]] void actOnKey(Game& g) {
  companyKeys(g, 2);
  commonKeys(g);
  companyKeys(g, 1);
}

// A piece driven over its own company's shield leaves a dot of paint and slows to a crawl.
void paintShield(Game& g, int co) {
  State& s = g.s;
  const int left = 176 * co - 176;
  const int x = s.pieceX[co];
  const int y = s.pieceY[co];
  if (x >= left + 34 && x <= left + 104 && y > 55 && y < 80 && s.paint(co) > 0) {
    s.paint(co) = static_cast<Int>(s.paint(co) - 1);
    g.m.screen.putImage(x + 5, y - 2, s.paintDot, PutAction::Pset);
    s.movePeriod[co] = s.paintPeriod;
    s.moveStep[co] = 2;
  }
}

// A piece that moved is heard and drawn again; out of line, as most passes move none.
[[gnu::noinline]] void movedPiece(Game& g, int co) {
  g.m.speaker.soundTone(16000, 0.02f);
  redrawPiece(g, co);
  paintShield(g, co);
}

void moveStep(Game& g, int co) {
  State& s = g.s;
  if (intMod(s.tick, s.movePeriod[co]) != 0) {
    return;
  }
  s.oldX[co] = s.pieceX[co];
  s.pieceX[co] = static_cast<Int>(s.oldX[co] + s.dirX[co] * s.moveStep[co]);
  s.oldY[co] = s.pieceY[co];
  s.pieceY[co] = static_cast<Int>(s.oldY[co] + s.dirY[co] * s.moveStep[co]);
  // A step out of the play area is undone and the piece stops; a docked piece (kDockedY) lies
  // outside it, so it never moves by a step.
  if (s.pieceX[co] < kLeftBorder || s.pieceX[co] > kRightBorder || s.pieceY[co] < kTopBorder ||
      s.pieceY[co] > kBottomBorder) {
    s.pieceX[co] = s.oldX[co];
    s.pieceY[co] = s.oldY[co];
    s.dirX[co] = 0;
    s.dirY[co] = 0;
  }
  s.movePeriod[co] = s.basePeriod;
  s.moveStep[co] = s.baseStep;
  if (s.dirX[co] == 0 && s.dirY[co] == 0) {
    return;
  }
  movedPiece(g, co);
}

}  // namespace

void dispatchTick(Game& g) {
  State& s = g.s;
  s.key = g.m.keyboard.pollKey();
  if (!s.key.empty()) {
    actOnKey(g);
  }
  if (s.whatIfMode == 1) {
    // The week stands still while the machine is open.
    s.tick = 0;
    return;
  }
  for (int co = 1; co <= 2; ++co) {
    s.co = static_cast<Int>(co);
    moveStep(g, co);
  }
}

}  // namespace zf
