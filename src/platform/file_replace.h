// Replacing a file of the game's folder whole: the new text is written into a fresh file of
// its own beside the old one (see fresh_file.h) and takes the old one's place only once it is
// complete on disk, so a crash or a full disk during the writing never costs the old file.
#pragma once

#include <filesystem>

#include "platform/host.h"

namespace zf {

// Flushes the finished, closed file `fresh` to disk and renames it over `target` in one step.
// "Disk full" or "Device I/O Error" when the disk refuses; `target` is then as it was.
void commitReplacement(Host& host, const std::filesystem::path& fresh,
                       const std::filesystem::path& target);

}  // namespace zf
