// Whole games of two computer players on the headless host, with an onlooker that looks at the
// game before every poll, and the view a player builds from the screen and its memory.
#pragma once

#include <cstdint>
#include <memory>

#include "computer/level.h"
#include "computer/memory.h"
#include "computer/view.h"
#include "frame/game.h"
#include "platform/key_source.h"

namespace zf::test {

// What the players did in a game of computers.
struct ComputerGame {
  std::uint64_t looks[3] = {};  // how often each company's player read the screen
  std::uint64_t polled = 0;     // the polls the game ran
};

// Plays `polls` polls of a game that the first player starts at Tycoon from the menu, with
// `onlooker` asked for keys after both players; `game` points at the game while it is played.
ComputerGame playComputers(std::uint64_t polls, ComputerLevel one, ComputerLevel two,
                           std::shared_ptr<KeySource> onlooker, Game*& game);

// The view as a player builds it: the screen, the moving pictures, then its memory.
computer::View viewOf(const Game& g, int company, const computer::Recollection& seen = {});

}  // namespace zf::test
