// Writing a report file whole or not at all.
#pragma once

#include <filesystem>
#include <string>

namespace zf::net {

// Writes `text` under a name of its own beside `file` and renames it into place, so a failed
// write leaves no file; a failure is a MachineFailure naming the file.
void writeWhole(const std::filesystem::path& file, const std::string& text);

// A fresh folder of the system's temporary ones that only this user may enter, for the
// saved game a network game's menu loads.
std::filesystem::path makePrivateFolder();

}  // namespace zf::net
