// The saved game file "data".
#pragma once

#include <optional>
#include <string>

#include "frame/game.h"

namespace zf {

// The file's name in the game's folder.
inline constexpr const char* kSavedGameFile = "data";

// Reads the figures, qualities, conveyors, store pictures and the saved block.
// Writes the game to "data". The new file takes the old one's place only when it is complete
// on disk; a save the disk refuses keeps the old file, says so on the screen, and the game
// goes on.
void saveGame(Game& g);
// Sets the same values, only when the whole file is good.
// Reads "data" over the game's values. A file that is missing, cut short, not numbers, or
// holds values the game never writes is refused: nothing of it is applied, and the result is
// a one-line reason naming the line of the file. A good file gives no result.
std::optional<std::string> loadGame(Game& g);

}  // namespace zf
