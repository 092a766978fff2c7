// A fresh file beside another: made by this writer alone, under a name of its own, never an
// existing file and never through a link, so that nothing planted in the folder is written
// through and two writers never share one.
#pragma once

#include <filesystem>

namespace zf {

// Creates an empty file for writing in the folder of `target`, named after it
// (".data.<process>-<n>.tmp"). Returns its descriptor and sets `made` to its path, or
// returns -1 with errno set when the folder takes no new file.
int createFreshBeside(const std::filesystem::path& target, std::filesystem::path& made);

// Removes the fresh files beside `target` that writers now gone left behind (a save killed
// half way): only names of the pattern above whose process no longer runs, never anything else.
void removeStaleFresh(const std::filesystem::path& target);

}  // namespace zf
