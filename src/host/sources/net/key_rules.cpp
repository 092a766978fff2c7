// The keys each machine's player may put into a network game.
#include "host/sources/net/key_rules.h"

#include <string_view>

#include "controls/company_keys.h"

namespace zf::net {
namespace {

bool isOneOf(Keystroke key, std::string_view characters) {
  return key.scan == 0 && key.code != 0 &&
         characters.find(static_cast<char>(key.code)) != std::string_view::npos;
}

bool isF1(Keystroke key) { return key.code == 0 && key.scan == 59; }

// "Your choice?" where the menu and where the level choice print it, read back from the
// screen's glyphs (the menu is drawn in graphics mode).
bool choiceAt(const Screen& screen, int row, int column) {
  constexpr std::string_view kAsk = "Your choice?";
  const std::string grid = screen.textGrid();
  const std::size_t at =
      static_cast<std::size_t>(row - 1) * 41 + static_cast<std::size_t>(column - 1);
  return grid.compare(at, kAsk.size(), kAsk) == 0;
}

}  // namespace

bool gameMenuShown(const Screen& screen) { return choiceAt(screen, 16, 14); }

bool menuShown(const Screen& screen) {
  return choiceAt(screen, 16, 14) || choiceAt(screen, 13, 14);
}

bool keyAllowed(int company, Keystroke key, bool menuOnScreen) {
  if (menuOnScreen) {
    // New game, load, and the three levels; the tutorial would leave both games.
    return company == 1 && isOneOf(key, "pl123");
  }
  // Pause, save (F1 types it too), free memory, stop.
  if (isOneOf(key, "p(b_") || isF1(key)) {
    return true;
  }
  return key.scan == 0 && key.code != 0 && companyOfKey(static_cast<char>(key.code)) == company;
}

}  // namespace zf::net
