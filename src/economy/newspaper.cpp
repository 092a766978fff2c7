// The weekly newspaper and the coming week's event.
#include "economy/newspaper.h"

#include <string>

#include "frame/helpers.h"

namespace zf {
namespace {

// The event takes effect the moment it is drawn; the week end has already set the week's
// storms, surcharge and buyers back, so events 2, 3 and 4 last just the coming week.
void applyEvent(Game& g, int event) {
  State& s = g.s;
  switch (event) {
    case 1:
      for (int co = 1; co <= 2; ++co) {
        s.cash(co) = static_cast<Int>(s.cash(co) + 50);
      }
      break;
    case 2:
      s.rufSurcharge = 9;
      break;
    case 3:
      s.stormsAllowed = 0;
      break;
    case 4:
      s.buyersPerWeek = static_cast<Int>(FNR(g, 10) + 5);
      break;
    case 5:
      for (int co = 1; co <= 2; ++co) {
        s.cash(co) = static_cast<Int>(s.cash(co) + 100);
      }
      break;
    case 6:
      // For good: the new week adds its 10 and later weeks climb from this low.
      s.paintBasePrice = 20;
      break;
    default:
      break;
  }
}

}  // namespace

void showNewspaper(Game& g) {
  State& s = g.s;
  Screen& screen = g.m.screen;
  Speaker& speaker = g.m.speaker;
  screen.clearScreen();
  screen.enterTextMode();
  screen.setColours(1, 0, 6);
  speaker.playMusic("mf");
  s.loopJ = FNR(g, 6);
  const int event = s.loopJ;
  screen.locate(6, 8);
  screen.printItems({"Monkey Business Weekly"});
  applyEvent(g, event);

  screen.setColours(7);
  for (int i = 1; i <= 38; ++i) {
    screen.locate(12, i);
    screen.printItems({"*"});
    speaker.soundTone(50, 0.05f);
    speaker.playMusic("p50");
  }

  // The headline slides in from the right over the stars. Nothing wipes the row between
  // steps, so once the whole headline is out each step leaves its last character behind.
  const std::string& headline = s.newsEvent[event];
  for (int i = 1; i <= 38; ++i) {
    screen.locate(12, 39 - i);
    screen.printItems({headline.substr(0, static_cast<std::size_t>(i))});
    speaker.playMusic("p24");
  }
  speaker.playMusic("p1p1p1mb");
}

}  // namespace zf
