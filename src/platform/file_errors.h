// What the file channel's parts share: the disk's refusals in the PC's words, and the plain
// names a file of the game's folder may have.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zf {

// "Disk full", "Disk Write Protect" or "Device I/O Error" for the system's error number; the
// failure's where() names the file and the system's own reason for the player's terminal.
[[noreturn]] void failWrite(int error, const std::filesystem::path& file);
// "FILE: the system's reason".
std::string systemReason(const std::filesystem::path& file, int error);
// Only a plain name of the folder itself: no folder part, no way up, no NUL.
bool plainName(std::string_view name);

}  // namespace zf
