// The launch offer: a few seconds in which either company not in debt may press its button.
#include "launch/launch.h"

namespace zf {

void launchOffer(Game& g) {
  State& s = g.s;
  Screen& screen = g.m.screen;
  screen.clearScreen();
  screen.enterGraphicsMode();
  int n = 0;
  g.m.keyboard.flushKeyboard();
  for (int c = 1; c <= 2; ++c) {
    s.rocketVY[c] = 0;
    s.pieceY[c] = kShipGroundY;
  }
  screen.locate(10, 9);
  screen.printItems({"To launch, press button."});
  screen.locate(20, 6);
  screen.printItems({"Launch not allowed if in debt."});
  // The falling tone is the offer's clock: each pass queues one short tone, and the speaker's
  // queue holds the loop to the pace of the sound.
  for (;;) {
    s.key = g.m.keyboard.pollKey();
    ++n;
    g.m.speaker.soundTone(1400 - n, 0.1f);
    if (n > s.launchWindow) {
      break;
    }
    if (s.key == "s" && s.cash(1) >= 0) {
      s.rocketVY[1] = -1;
      screen.locate(16, 5);
      screen.printItems({"Launch 1"});
    }
    if (s.key == "5" && s.cash(2) >= 0) {
      s.rocketVY[2] = -1;
      screen.locate(16, 25);
      screen.printItems({"Launch 2"});
    }
  }
  screen.clearScreen();
  drawShips(g);
  shieldTest(g);
  if (s.rocketVY[1] == 0 && s.rocketVY[2] == 0) {
    g.m.speaker.playMusic("mfp1p1");
    return;
  }
  flightScene(g);
}

void drawShips(Game& g) {
  g.m.screen.putImage(shipX(1), kShipGroundY, g.s.store1Picture, PutAction::Xor);
  g.m.screen.putImage(shipX(2), kShipGroundY, g.s.store2Picture, PutAction::Xor);
}

}  // namespace zf
