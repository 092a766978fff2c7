// The game's folder, created when first needed.
#include "host/outputs/game_folder.h"

#include <cstdlib>

namespace zf {

std::filesystem::path resolveGameFolder(const std::optional<std::filesystem::path>& dir) {
  std::filesystem::path folder;
  if (dir) {
    folder = *dir;
  } else if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
    folder = std::filesystem::path(data) / "zimbro-fandle";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folder = std::filesystem::path(home) / ".local" / "share" / "zimbro-fandle";
  } else {
    folder = ".";
  }
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

}  // namespace zf
