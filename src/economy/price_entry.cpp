// The weekly price entry against the countdown.
#include "economy/price_entry.h"

#include "platform/numbers.h"

namespace zf {

void showPrice(Game& g) {
  State& s = g.s;
  Screen& screen = g.m.screen;
  const int co = s.co;
  Int& price = s.price(co);
  price = static_cast<Int>(price + s.tmpB);
  if (price < 1) {
    price = 1;
  }
  const int column = 21 * co - 11;
  // The blank after the digits wipes the second digit when a price falls from 10 to 9.
  screen.locate(4, column + 1);
  screen.printItems({" "});
  screen.locate(4, column);
  screen.writeNumber(price);
}

void priceEntry(Game& g) {
  State& s = g.s;
  Screen& screen = g.m.screen;
  // Coming from the machine's text screen, the change of mode clears it.
  screen.enterGraphicsMode();
  screen.clearScreen();
  s.priceTimer = 60.0f;
  screen.drawBox(0, 0, 319, 192, 3);
  screen.drawBox(100, 156, 194, 170, 3);
  screen.putImage(15, 25, s.store1Picture, PutAction::Xor);
  screen.putImage(186, 25, s.store2Picture, PutAction::Xor);

  s.tmpB = 0;
  for (int co = 1; co <= 2; ++co) {
    s.co = static_cast<Int>(co);
    showPrice(g);
  }
  screen.locate(15, 3);
  screen.printItems({"Set your price for the coming week."});
  screen.locate(21, 15);
  screen.printItems({"Timer"});

  // The countdown is a count of passes. Keys typed before the entry began are still in the
  // buffer and are taken in the first passes.
  for (;;) {
    g.m.pace(Pace::PriceEntry);
    s.key = g.m.keyboard.pollKey();
    // Taken off before it is shown, so the first figure is 59. In single precision 0.1 is
    // not exact, and the entry ends after 591 passes, at about 0.9.
    s.priceTimer = s.priceTimer - 0.1f;
    screen.locate(21, 21);
    screen.printItems({floorReal(s.priceTimer)});
    if (s.priceTimer <= 1.0f) {
      return;
    }
    if (s.key == "a") {
      s.tmpB = -1;
      s.co = 1;
      showPrice(g);
    }
    if (s.key == "d") {
      s.tmpB = 1;
      s.co = 1;
      showPrice(g);
    }
    if (s.key == "6") {
      s.tmpB = 1;
      s.co = 2;
      showPrice(g);
    }
    if (s.key == "4") {
      s.tmpB = -1;
      s.co = 2;
      showPrice(g);
    }
  }
}

}  // namespace zf
