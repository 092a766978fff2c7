// Making a fresh file beside another with an exclusive create that follows no link.
#include "platform/fresh_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>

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

namespace {

// The process number of a fresh file's name ".NAME.<process>-<n>.tmp", or 0 when the name is
// not of that pattern.
long writerOf(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - 4, 4, ".tmp") != 0) {
    return 0;
  }
  const char* at = name.data() + prefix.size();
  const char* end = name.data() + name.size() - 4;
  long pid = 0;
  const auto [dash, error] = std::from_chars(at, end, pid);
  if (error != std::errc() || dash == at || dash == end || *dash != '-') {
    return 0;
  }
  unsigned long n = 0;
  const auto [last, nError] = std::from_chars(dash + 1, end, n);
  if (nError != std::errc() || last != end || last == dash + 1) {
    return 0;
  }
  return pid;
}

}  // namespace

void removeStaleFresh(const std::filesystem::path& target) {
  const std::string prefix = "." + target.filename().string() + ".";
  std::error_code error;
  std::filesystem::directory_iterator entries(target.parent_path(), error);
  if (error) {
    return;
  }
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    const long pid = writerOf(name, prefix);
    // A writer that still runs (this one, or another game saving into the folder) keeps its
    // file; only a process the system no longer knows is gone.
    if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 ||
        errno != ESRCH) {
      continue;
    }
    std::error_code ignored;
    if (!std::filesystem::is_directory(entry.symlink_status(ignored))) {
      std::filesystem::remove(entry.path(), ignored);
    }
  }
}

}  // namespace zf
