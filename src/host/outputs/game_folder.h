// Where the game keeps its files: --dir, or $XDG_DATA_HOME/zimbro-fandle by default.
#pragma once

#include <filesystem>
#include <optional>

namespace zf {

// The folder named by --dir, or the default under the user's data home; created on demand.
std::filesystem::path resolveGameFolder(const std::optional<std::filesystem::path>& dir);

}  // namespace zf
