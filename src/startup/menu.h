// The game menu with the level choice, and the pause.
#pragma once

#include "frame/game.h"

namespace zf {

// Reads the keyboard; sets key and, for a game, its level's or the saved file's values.
// The tutorial, a new game at its level, or the saved game. Returns with the game's values
// in place; the tutorial ends this program instead.
void gameMenu(Game& g);
// Reads the keyboard; sets key, cash of both, paintPeriod, weekTicks.
// The level of a new game: its cash, painting pace and week length.
void chooseLevel(Game& g);
// Reads the keyboard; sets key.
// Holds the game until "p" comes again.
void pauseGame(Game& g);

}  // namespace zf
