// Where the game keeps its files: --dir, or zimbro-fandle under the user's data home.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zf {

// The folder of a run, made and checked at start. An empty path is a run without a folder
// (the game plays with its built-in pictures and saves nothing), and `problem` says why.
struct GameFolder {
  std::filesystem::path path;
  std::string problem;
};

// --dir, else $XDG_DATA_HOME/zimbro-fandle (an absolute XDG_DATA_HOME only, as the XDG rules
// say), else ~/.local/share/zimbro-fandle of HOME or, without HOME, of the account's home in
// the password database. Never the current folder: a relative HOME, or no home at all, is a
// run without a folder. The folder is made, and must take a new file.
GameFolder resolveGameFolder(const std::optional<std::filesystem::path>& dir);

// Why `folder` takes no new file, after making it where it is missing; "" when it does.
std::string folderProblem(const std::filesystem::path& folder);

}  // namespace zf
