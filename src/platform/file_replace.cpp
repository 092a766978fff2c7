// The whole-file replacement of the game's folder: flush, then rename over the old file.
#include "platform/file_replace.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/failure.h"
#include "platform/file_errors.h"
#include "platform/files.h"
#include "platform/fresh_file.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define ZF_HAVE_FSYNC 1
#endif

namespace zf {
namespace {

[[noreturn]] void failFor(int error, const std::filesystem::path& file) {
#ifdef EDQUOT
  if (error == EDQUOT) {
    throw MachineFailure(failure::kDiskFull, systemReason(file, error));
  }
#endif
  throw MachineFailure(
      error == ENOSPC || error == EFBIG ? failure::kDiskFull : failure::kDeviceIoError,
      systemReason(file, error == 0 ? EIO : error));
}

#ifdef ZF_HAVE_FSYNC
// The file's (or folder's) contents on the disk itself, not only in the system's cache.
void syncPath(const std::filesystem::path& path, bool folder) {
  const int fd = ::open(path.c_str(), folder ? O_RDONLY | O_DIRECTORY : O_RDONLY | O_NOFOLLOW);
  if (fd < 0) {
    if (folder) {
      return;  // a folder that cannot be opened for syncing still holds the renamed file
    }
    failFor(errno, path);
  }
  const int result = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  // Some file systems cannot sync a folder; the rename itself has been done all the same.
  if (result != 0 && !(folder && (error == EINVAL || error == EBADF))) {
    failFor(error, path);
  }
}
#endif

}  // namespace

void FileChannel::openReplacement(std::string_view name) {
  if (mode_ != Closed) {
    fail(failure::kFileAlreadyOpen);
  }
  if (!plainName(name)) {
    fail(failure::kBadFileName);
  }
  const std::filesystem::path folder = host_.gameFolder();
  if (folder.empty()) {
    throw MachineFailure(failure::kDiskNotReady, "no folder for the game's files in this run");
  }
  const std::filesystem::path target = folder / std::string(name);
  std::error_code ignored;
  // A folder in the file's place would take no rename; it is named rather than written into.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(target, ignored))) {
    throw MachineFailure(failure::kDeviceIoError,
                         target.string() + ": a folder stands where the file goes");
  }
  removeStaleFresh(target);
  std::filesystem::path fresh;
  const int fd = createFreshBeside(target, fresh);
  if (fd < 0) {
    failWrite(errno, target);
  }
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    const int error = errno;
    ::close(fd);
    std::filesystem::remove(fresh, ignored);
    failWrite(error, target);
  }
  replacing_ = std::string(name);
  fresh_ = fresh.string();
  writing_ = target;
  mode_ = Writing;
}

void FileChannel::closeReplacement() {
  if (fresh_.empty()) {
    closeFile();
    return;
  }
  try {
    closeFile();
    const std::filesystem::path target = host_.gameFolder() / replacing_;
    if (keepAside_ == replacing_) {
      keepAside(target);
    }
    commitReplacement(host_, fresh_, target);
  } catch (const MachineFailure&) {
    discard();
    throw;
  }
  fresh_.clear();
  replacing_.clear();
}

void FileChannel::discard() {
  try {
    closeFile();
  } catch (const MachineFailure&) {
    // The channel is closed either way; the unfinished file goes next.
  }
  if (!fresh_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(fresh_, ignored);
    fresh_.clear();
    replacing_.clear();
  }
}

void commitReplacement(Host& host, const std::filesystem::path& fresh,
                       const std::filesystem::path& target) {
#ifdef ZF_HAVE_FSYNC
  syncPath(fresh, false);
#endif
  std::error_code error;
  std::filesystem::rename(fresh, target, error);
  if (error) {
    failFor(error.value(), target);
  }
#ifdef ZF_HAVE_FSYNC
  syncPath(target.parent_path(), true);
#endif
  // A host that keeps the folder elsewhere (a browser's storage) stores the renamed file.
  host.fileWritten();
}

}  // namespace zf
