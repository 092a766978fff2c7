// The watch's own game folder.
#include "host/watch/scratch_folder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace zf::watch {

ScratchFolder::ScratchFolder(const std::filesystem::path& gameFolder) {
  std::error_code error;
  const auto temp = std::filesystem::temp_directory_path(error);
  std::string pattern =
      ((error ? std::filesystem::path("/tmp") : temp) / "zimbro-watch-XXXXXX").string();
  // mkdtemp writes the folder's real name over the X's, so the pattern must be a writable string.
  if (!mkdtemp(pattern.data())) {
    throw std::runtime_error("cannot make a folder to watch the record in");
  }
  path_ = pattern;
  if (!gameFolder.empty() && std::filesystem::is_regular_file(gameFolder / "pics", error)) {
    std::filesystem::copy_file(gameFolder / "pics", path_ / "pics", error);
    if (error) {
      // A constructor that throws gets no destructor call, so the new folder is removed here.
      std::filesystem::remove_all(path_, error);
      throw std::runtime_error("cannot copy the pictures to watch the record with");
    }
  }
}

ScratchFolder::~ScratchFolder() {
  // The overload with an error code reports a failed removal there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void emptyBesidesPictures(const std::filesystem::path& folder) {
  std::error_code ignored;
  // Core::run calls this before each start of the game. A folder that cannot be opened gives an
  // empty loop.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    if (entry.path().filename() != "pics") {
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }
}

}  // namespace zf::watch
