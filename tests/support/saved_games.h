// Saved games for the tests: games with every saved value their own, their files, and the
// file's lines to spoil one by one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/state.h"
#include "platform/machine.h"

namespace zf::test {

// An image of that size and room, its pixel words a pattern of the seed.
Image patterned(int width, int height, std::size_t room, int seed);
// A game in the middle of play, every saved value its own (and one the game can write).
void fillGame(State& s, int seed);
// Every value the file carries, compared one by one; images only in the words the file holds.
void expectSameSavedValues(const State& a, const State& b);
// The lines of a file's text without their CR LF, and back.
std::vector<std::string> linesOf(const std::string& text);
std::string joinLines(const std::vector<std::string>& lines);
// Row 1..25 of the screen's text grid.
std::string textRow(const Machine& m, int row);
// A saved file of a game filled with the seed.
std::string savedText(int seed);
// Sets item `item` (from 1) of line `line` (from 1) to `value`.
void setItem(std::vector<std::string>& lines, int line, int item, const std::string& value);
// The files of the folder besides "data" itself, sorted.
std::vector<std::string> othersIn(const std::filesystem::path& folder);

}  // namespace zf::test
