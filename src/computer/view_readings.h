// The readings of the computer player's last look, each kept until the part of the screen it
// was read from may have changed: a look at a screen that changed elsewhere reads nothing
// again.
#pragma once

#include <array>

#include "computer/screen_text.h"
#include "computer/view.h"

namespace zf::computer {

struct Readings {
  // Which screen is up: the cells of every title that tells it, and the mode.
  PartSeen phaseCells;
  Phase phase = Phase::kNothing;
  bool graphics = false;
  // The field's figures, each number on its own (a picture passing over one leaves the
  // others as read); their values are the last look's (`before` of buildView).
  std::array<PartSeen, 3> price, cash;  // by company
  std::array<PartSeen, 7> sellers;      // 1..6
  PartSeen paintPrice;
  // The stores' grids: its own Rufs and stock, the other store's stock.
  PartSeen grids;
  int stock = 0, otherStock = 0, rufsHeld = 0, newestRufMark = 0;

  void forget() { *this = Readings{}; }
};

}  // namespace zf::computer
