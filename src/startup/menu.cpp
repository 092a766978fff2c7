// The game menu with the level choice, and the pause.
#include "startup/menu.h"

#include <string>

#include "startup/levels.h"
#include "startup/saved_game.h"

namespace zf {
namespace {

constexpr int kMessageRow = 20;

// Why a choice could not be carried out, on one line under the choices; the menu goes on.
void menuMessage(Game& g, const std::string& text) {
  Screen& screen = g.m.screen;
  screen.locate(kMessageRow, 1);
  screen.printItems({spaces(39)});
  screen.locate(kMessageRow, 1);
  screen.printItems({text.substr(0, 39)});
}

}  // namespace

void gameMenu(Game& g) {
  Screen& screen = g.m.screen;
  screen.clearScreen();
  g.m.keyboard.flushKeyboard();
  screen.locate(12, 12);
  screen.printItems({"T = Tutorial Game"}, true);
  screen.locate(8, 12);
  screen.printItems({"P = Play new game"}, true);
  screen.locate(10, 12);
  screen.printItems({"L = Load old game"}, true);
  screen.locate(16, 14);
  screen.printItems({"Your choice?"}, true);
  for (;;) {
    g.s.key = g.m.keyboard.pollKey();
    if (g.s.key == "t") {
      g.m.runProgram("cdemo");
    } else if (g.s.key == "p") {
      chooseLevel(g);
      return;
    } else if (g.s.key == "l") {
      const auto refused = loadGame(g);
      if (!refused) {
        return;
      }
      menuMessage(g, *refused);
    }
    g.m.pace(Pace::KeyWait);
  }
}

void chooseLevel(Game& g) {
  Screen& screen = g.m.screen;
  screen.clearScreen();
  screen.locate(10, 6);
  screen.printItems({"1=Beginner  2=Expert  3=Tycoon"});
  screen.locate(13, 14);
  screen.printItems({"Your choice?"});
  for (;;) {
    g.s.key = g.m.keyboard.pollKey();
    for (const Level& level : kLevels) {
      if (g.s.key == level.key) {
        g.s.cash(1) = level.cash;
        g.s.cash(2) = level.cash;
        g.s.paintPeriod = level.paintPeriod;
        g.s.weekTicks = level.weekTicks;
        return;
      }
    }
    g.m.pace(Pace::KeyWait);
  }
}

void pauseGame(Game& g) {
  // Keys typed before the pause go, so a second "p" typed ahead does not end it at once.
  g.m.keyboard.flushKeyboard();
  g.m.speaker.soundTone(1600, 2);
  for (;;) {
    g.s.key = g.m.keyboard.pollKey();
    if (g.s.key == "p") {
      return;
    }
    g.m.pace(Pace::KeyWait);
  }
}

}  // namespace zf
