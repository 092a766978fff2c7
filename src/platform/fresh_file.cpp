// Making a fresh file beside another with an exclusive create that follows no link.
#include "platform/fresh_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace zf {

int createFreshBeside(const std::filesystem::path& target, std::filesystem::path& made) {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path folder = target.parent_path();
  const std::string stem = "." + target.filename().string() + "." + std::to_string(::getpid());
  // A name taken (a file left by a killed run whose number came round again, or anything
  // planted there) is passed over for the next one; the folder is never tried without end.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::filesystem::path candidate =
        folder / (stem + "-" + std::to_string(counter++) + ".tmp");
    const int fd =
        ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      made = candidate;
      return fd;
    }
    if (errno != EEXIST) {
      return -1;
    }
  }
  errno = EEXIST;
  return -1;
}

}  // namespace zf
