// The hash that tells which pictures a game was played with: the file "pics" in the game's
// folder, or the words built into the program. A network game's two machines compare it, and a
// record names it in its header, so that a game is never replayed over other pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace zf {

std::uint64_t picturesHash(const std::filesystem::path& gameFolder);

// The hash as 16 lowercase hex digits, the spelling of a record's header.
std::string picturesHashText(std::uint64_t hash);

}  // namespace zf
