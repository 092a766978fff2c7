// The files of a run, checked before anything plays: the game's folder made and tried, every
// output's folder there, and no output naming a file that the run reads or writes otherwise.
#pragma once

#include <filesystem>
#include <optional>

#include "host/options.h"

namespace zf {

// Sets `gameFolder` (empty: a run without a folder, which the terminal is told) and returns
// nothing when the run may start; else the exit status to end with (2), having said why.
std::optional<int> checkRunFiles(const Options& o, std::filesystem::path& gameFolder);

}  // namespace zf
