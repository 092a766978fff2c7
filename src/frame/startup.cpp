// The start-up sequence: tuning constants, keyboard and display, tables and pictures, the
// title, the forced landing, the menu and the first week's field, then the tick loop.
#include "frame/startup.h"

#include "economy/week.h"
#include "frame/tick_loop.h"
#include "launch/launch.h"
#include "startup/levels.h"
#include "startup/menu.h"
#include "startup/pictures.h"
#include "startup/tables.h"
#include "startup/title.h"

namespace zf {

void setTuningConstants(Game& g) {
  State& s = g.s;
  s.weekTicks = kLongestWeek;
  s.haggleInterval = 260;
  s.conveyorInterval = 24;
  s.buyerInterval = 250;
  s.auctionOdds = 2400;
  s.basePeriod = 20;
  s.buyerStepInterval = 7;
  s.idleDelayLoops = 410;
  s.bidStepInterval = 80;
  s.launchWindow = 800;
}

void startUpToFirstWeek(Game& g) {
  Screen& screen = g.m.screen;
  Keyboard& keyboard = g.m.keyboard;
  // The machine's display, speaker and keyboard are ready with the Machine itself.
  screen.clearScreen();
  setTuningConstants(g);
  keyboard.hideKeyLabels();
  // F1 types the save key; the carriage return after it matches no key of the game.
  keyboard.defineFunctionKey(1, std::string("(") + '\r');
  screen.hideCursor();
  keyboard.selectColourDisplay();
  screen.enterGraphicsMode();
  screen.enterTextMode();
  screen.enterGraphicsMode();
  setUpTables(g);
  loadPictures(g);
  showTitle(g);
  // The two ships come down in their forced landing.
  openingLanding(g);
  flightScene(g);
  gameMenu(g);
  // The first week starts without the price entry, survey and launch offer of later weeks.
  setUpWeek(g);
}

void startUp(Game& g) {
  startUpToFirstWeek(g);
  tickLoop(g);
}

}  // namespace zf
