// The game's folder while a record is watched: a fresh folder of the watch's own, holding a
// copy of the player's pictures when there are any, so that a watched game never reads or
// writes the player's saved game, and every replay of the record starts from the same files.
#pragma once

#include <filesystem>

namespace zf::watch {

class ScratchFolder {
 public:
  // Makes the folder under the system's temporary folder; throws std::runtime_error when it
  // cannot. `gameFolder` is the player's (empty: none, the built-in pictures play).
  explicit ScratchFolder(const std::filesystem::path& gameFolder);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Removes everything in `folder` but its pictures ("pics"): what a game of the record wrote.
void emptyBesidesPictures(const std::filesystem::path& folder);

}  // namespace zf::watch
