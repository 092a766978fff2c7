// Looking at a file of the game's folder without reading it, and moving one aside.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/failure.h"
#include "platform/file_errors.h"
#include "platform/files.h"

namespace zf {

std::string FileChannel::pathOf(std::string_view name) const {
  const std::filesystem::path folder = host_.gameFolder();
  return folder.empty() ? std::string() : (folder / std::string(name)).string();
}

FileChannel::FileState FileChannel::inspect(std::string_view name, std::uint64_t largest) const {
  const std::filesystem::path folder = host_.gameFolder();
  if (!plainName(name) || folder.empty()) {
    return FileState::Missing;
  }
  const std::filesystem::path path = folder / std::string(name);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? FileState::Missing : FileState::Unreadable;
  }
  if (S_ISDIR(info.st_mode)) {
    return FileState::Folder;
  }
  if (!S_ISREG(info.st_mode)) {
    return FileState::NotAFile;
  }
  if (static_cast<std::uint64_t>(info.st_size) > largest) {
    return FileState::TooBig;
  }
  // Opened and closed at once, without waiting: the file's own permission says yes or no.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return errno == EACCES || errno == EPERM ? FileState::NoAccess : FileState::Unreadable;
  }
  ::close(fd);
  return FileState::Readable;
}

void FileChannel::keepAside(const std::filesystem::path& target) {
  keepAside_.clear();
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(target, error))) {
    return;  // gone meanwhile, or never a file: there is nothing of the player's to keep
  }
  // A few places at most: the first free one, else the one moved aside longest ago.
  const std::string base = target.string() + ".refused";
  const std::filesystem::path places[] = {base, base + "-2", base + "-3"};
  std::filesystem::path aside;
  long long oldest = 0;
  for (const std::filesystem::path& place : places) {
    std::error_code missing;
    if (!std::filesystem::exists(std::filesystem::symlink_status(place, missing))) {
      aside = place;
      break;
    }
    struct stat info {};
    if (::lstat(place.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
      const long long when = info.st_mtime;
      if (aside.empty() || when < oldest) {
        oldest = when;
        aside = place;
      }
    }
  }
  if (aside.empty()) {
    throw MachineFailure(failure::kDeviceIoError,
                         base + ": no place to keep the saved game that was refused");
  }
  std::filesystem::rename(target, aside, error);
  if (error) {
    throw MachineFailure(failure::kDeviceIoError, systemReason(aside, error.value()));
  }
  host_.report("the saved game that could not be loaded is kept as " + aside.string());
}

}  // namespace zf
