// The file channel: opening a plain name of the game's folder, writing items, closing.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/failure.h"
#include "platform/file_errors.h"
#include "platform/numbers.h"

namespace zf {

std::string systemReason(const std::filesystem::path& file, int error) {
  return file.string() + ": " + std::strerror(error);
}

namespace {

// The disk's refusal of a write in the PC's words.
const char* writeRefusal(int error) {
#ifdef EDQUOT
  if (error == EDQUOT) {
    return failure::kDiskFull;
  }
#endif
  switch (error) {
    case ENOSPC:
    case EFBIG:  // the file may grow no further: as full as a full disk
      return failure::kDiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
      return failure::kDiskWriteProtect;
    default:
      return failure::kDeviceIoError;
  }
}

// A file's size limit as a person reads it: "1 MiB", "64 KiB".
std::string sizeText(std::uint64_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) {
    return numberText(static_cast<std::int16_t>(bytes >> 20)) + " MiB";
  }
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0 && bytes < (1u << 25)) {
    return numberText(static_cast<std::int16_t>(bytes >> 10)) + " KiB";
  }
  return "the size the game reads";
}

}  // namespace

void failWrite(int error, const std::filesystem::path& file) {
  throw MachineFailure(writeRefusal(error), systemReason(file, error == 0 ? EIO : error));
}

// Only a plain name of the folder itself: no folder part in either system's spelling, no
// way up, nothing the system would cut short at a NUL.
bool plainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") {
    return false;
  }
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

FileChannel::~FileChannel() {
  if (file_) {
    std::fclose(file_);
  }
  if (!fresh_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(fresh_, ignored);
  }
}

bool FileChannel::fileExists(std::string_view name) const {
  if (!plainName(name) || host_.gameFolder().empty()) {
    return false;
  }
  std::error_code error;
  return std::filesystem::is_regular_file(host_.gameFolder() / std::string(name), error);
}

void FileChannel::openFile(std::string_view name, FileMode mode, std::uint64_t largest) {
  if (mode_ != Closed) {
    fail(failure::kFileAlreadyOpen);
  }
  if (!plainName(name)) {
    fail(failure::kBadFileName);
  }
  const std::filesystem::path folder = host_.gameFolder();
  if (folder.empty()) {
    // No folder this run: nothing to read, and nowhere to write.
    throw MachineFailure(mode == FileMode::Input ? failure::kFileNotFound : failure::kDiskNotReady,
                         "no folder for the game's files in this run");
  }
  const std::filesystem::path path = folder / std::string(name);
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    throw MachineFailure(failure::kBadFileName, path.string() + ": a folder, not a file");
  }
  if (mode == FileMode::Input) {
    // Opened without waiting, so that a pipe standing in the file's place cannot hold the
    // game for ever; only a regular file of a sane size is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      const int why = errno;
      throw MachineFailure(
          why == ENOENT || why == ENOTDIR ? failure::kFileNotFound : failure::kDeviceIoError,
          path.string() + ": cannot be read (" + std::strerror(why) + ")");
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) > largest) {
      const bool regular = S_ISREG(info.st_mode);
      ::close(fd);
      throw MachineFailure(failure::kBadFileMode,
                           path.string() + ": no regular file of at most " + sizeText(largest) +
                               (regular ? " (it is longer)" : " (a pipe or a device)"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file_ = ::fdopen(fd, "rb");
    if (!file_) {
      const int why = errno;
      ::close(fd);
      throw MachineFailure(failure::kDeviceIoError, systemReason(path, why));
    }
    mode_ = Reading;
  } else {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
      failWrite(errno, path);
    }
    writing_ = path;
    mode_ = Writing;
  }
}

void FileChannel::writeItems(std::initializer_list<FileItem> items) {
  if (mode_ != Writing) {
    fail(mode_ == Closed ? failure::kBadFileNumber : failure::kBadFileMode);
  }
  std::string line;
  bool first = true;
  for (const FileItem& item : items) {
    if (!first) {
      line += ',';
    }
    first = false;
    line += item.isReal ? numberText(item.real) : numberText(item.integer);
  }
  line += "\r\n";
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) {
    // The refusal ends the writing: the channel closes at once, so that closing it later
    // does not report the same refusal a second time.
    const int error = errno;
    std::fclose(file_);
    file_ = nullptr;
    mode_ = Closed;
    failWrite(error, writing_);
  }
}

void FileChannel::closeFile() {
  if (mode_ == Closed) {
    return;
  }
  const Mode was = mode_;  // the channel is closed even when the disk refuses the rest
  std::FILE* file = file_;
  mode_ = Closed;
  file_ = nullptr;
  if (was == Reading) {
    std::fclose(file);
    return;
  }
  errno = 0;
  const bool flushed = std::fflush(file) == 0;
  const int flushError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!flushed) {
    failWrite(flushError, writing_);
  }
  if (!closed) {
    failWrite(errno, writing_);
  }
}

}  // namespace zf
