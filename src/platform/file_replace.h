// Replacing a file of the game's folder whole: the new text is written under a name of its
// own beside the old file and takes the old one's place only once it is complete on disk, so
// a crash or a full disk during the writing never costs the old file.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"

namespace zf {

// The name the replacement of `name` is written under, through the file channel.
std::string replacementName(std::string_view name);
// Flushes the finished, closed replacement of `name` to disk and renames it over `name` in
// one step. "Disk full" or "Device I/O Error" when the disk refuses; `name` is then as it was.
void commitReplacement(Host& host, std::string_view name);
// Removes an unfinished replacement of `name`, if there is one; `name` stays as it was.
void discardReplacement(Host& host, std::string_view name);

}  // namespace zf
