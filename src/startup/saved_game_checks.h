// What a saved game must be before the game takes it: a regular file of a saved game's size,
// in the form the game writes, holding only values the game can have written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "frame/state.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace zf {

// The most the game can write is about 16 KB (every number at its longest); a saved game is
// about 9 KB. Anything longer is refused before it is read.
inline constexpr std::uint64_t kLargestSavedGame = 64 * 1024;

// "Bad saved game, line N: problem", short enough for the menu's line.
std::string refusal(int lineNumber, const char* problem);
// Why the saved game in the game's folder is no file to read (a folder, a pipe or device, too
// big, not readable), looked at through the machine's file channel; nothing when it is a
// regular file or missing.
std::optional<std::string> unfitFile(const FileChannel& file);
// What is wrong with how the item just read stands in the file, if anything: `lastOfLine`
// says whether it ends its line, `lastLine` whether that line is the file's last.
const char* misplaced(FileChannel& file, bool lastOfLine, bool lastLine);
// The problem of a number that could not be read.
const char* readProblem(const MachineFailure& failure);
// The first value, by line, that the game itself could never have written.
std::optional<std::string> impossibleValue(const State& s);

}  // namespace zf
