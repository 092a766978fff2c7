// The flight scene: the ships climb or fall a pixel a turn, a shield may fail, a ship at the
// top wins; and the forced landing that opens the game with the same scene.
#include "launch/launch.h"

#include "startup/tables.h"

namespace zf {
namespace {

constexpr int kTop = 1;
constexpr int kHolesPerFailure = 20;

Image& shipPicture(State& s, int co) { return co == 1 ? s.store1Picture : s.store2Picture; }

void failShield(Game& g, int co) {
  State& s = g.s;
  s.rocketVY[co] = 1;
  for (int i = 0; i < kHolesPerFailure; ++i) {
    const ShieldPoint p = randomShieldPoint(g, co);
    g.m.screen.unplot(p.x, s.pieceY[co] + p.y - 119);
  }
  // The holes go into the store picture, so the ship comes back to the field with them.
  captureShip(g, co);
}

}  // namespace

void putShip(Game& g, int co) {
  g.m.screen.putImage(shipX(co), g.s.pieceY[co], shipPicture(g.s, co), PutAction::Pset);
}

void captureShip(Game& g, int co) {
  const int x = shipX(co);
  const int y = g.s.pieceY[co];
  // At the size set-up gave the store pictures, so a saved game keeps taking it.
  const CaptureArea& store = area::kStore1Picture;
  g.m.screen.getImage(x, y, x + store.width() - 1, y + store.height() - 1, shipPicture(g.s, co));
}

void flightScene(Game& g) {
  State& s = g.s;
  g.m.screen.drawLine(0, 183, 314, 183, 3);
  // The ships take turns; the tune queued at every turn paces the scene.
  for (int co = 1;; co = 3 - co) {
    s.pieceY[co] += s.rocketVY[co];
    g.m.speaker.playMusic("mbl64n22n32n38n32");
    putShip(g, co);
    if (s.pieceY[co] == s.failHeight[co] && s.pieceY[co] != kTop) {
      failShield(g, co);
    }
    if (s.pieceY[co] == kTop || s.pieceY[co] == kShipGroundY) {
      s.rocketVY[co] = 0;
    }
    if (s.pieceY[co] == kTop) {
      g.m.screen.locate(6, 23 * co - 16);
      g.m.screen.printItems({"Winner"});
    }
    if (s.rocketVY[1] == 0 && s.rocketVY[2] == 0) {
      break;
    }
  }
  if (s.pieceY[1] == kTop || s.pieceY[2] == kTop) {
    g.m.speaker.playMusic("mfp1p1p1p1p1p1");
    g.m.runProgram("main");
  }
  g.m.speaker.playMusic("mfp1p1");
}

void openingLanding(Game& g) {
  State& s = g.s;
  Screen& screen = g.m.screen;
  screen.clearScreen();
  s.rocketVY[1] = 1;
  s.rocketVY[2] = 1;
  s.pieceY[1] = 95;
  s.pieceY[2] = 85;
  screen.locate(1, 12);
  screen.printItems({"\"", "Mayday! Mayday!", "\""}, true);
  screen.locate(4, 8);
  screen.printItems({"Paint shield gone..."});
  screen.locate(6, 8);
  screen.printItems({"Forced landing on Simian..."});
  screen.locate(8, 8);
  screen.printItems({"Must repaint shield..."});
}

}  // namespace zf
