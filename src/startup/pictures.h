// The picture file: every image of the game, word for word, from "pics" or the words built in.
#pragma once

#include <cstdint>
#include <span>

#include "frame/game.h"

namespace zf {

// Sets every image array.
// Fills every image array, each with exactly its room in words, in the picture file's block
// order: from the file "pics" through the file channel when it stands in the game's folder,
// otherwise from the built-in words. Too few words: "Input past end".
void loadPictures(Game& g);

// The 2898 words of the pictures built into the program, as the file "pics" holds them.
std::span<const std::int16_t> builtinPictureWords();

}  // namespace zf
