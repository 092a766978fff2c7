// The file channel: opening a plain name of the game's folder, writing and reading items.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/failure.h"
#include "platform/file_replace.h"
#include "platform/fresh_file.h"
#include "platform/numbers.h"

namespace zf {
namespace {

// The disk's refusal of a write in the PC's words.
[[noreturn]] void failWrite(int error) {
#ifdef EDQUOT
  if (error == EDQUOT) {
    fail(failure::kDiskFull);
  }
#endif
  switch (error) {
    case ENOSPC:
    case EFBIG:  // the file may grow no further: as full as a full disk
      fail(failure::kDiskFull);
    case EROFS:
    case EACCES:
    case EPERM:
      fail(failure::kDiskWriteProtect);
    default:
      fail(failure::kDeviceIoError);
  }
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

bool isBlank(int c) { return c == ' '; }

// Longer than any number the item format writes (at most 14 characters), with room for
// a hand-made file's leading zeros.
constexpr std::size_t kLongestItem = 64;
bool isLineEnd(int c) { return c == '\r' || c == '\n'; }

// A number as the item format writes it: sign, digits with at most one point, and an
// optional exponent ("-12", ".5", "1.983333", "1.5E+08"). Anything else is no number.
bool numberSyntax(const std::string& t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
    ++i;
  }
  int digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    ++i;
    ++digits;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      ++i;
      ++digits;
    }
  }
  if (digits == 0) {
    return false;
  }
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
      ++i;
    }
    int exponentDigits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      ++i;
      ++exponentDigits;
    }
    if (exponentDigits == 0) {
      return false;
    }
  }
  return i == t.size();
}

}  // namespace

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
  if (!plainName(name)) {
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
  const std::filesystem::path path = folder / std::string(name);
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    fail(failure::kBadFileName);
  }
  if (mode == FileMode::Input) {
    // Opened without waiting, so that a pipe standing in the file's place cannot hold the
    // game for ever; only a regular file of a sane size is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      fail(errno == ENOENT || errno == ENOTDIR ? failure::kFileNotFound
                                               : failure::kDeviceIoError);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) > largest) {
      ::close(fd);
      fail(failure::kBadFileMode);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file_ = ::fdopen(fd, "rb");
    if (!file_) {
      ::close(fd);
      fail(failure::kDeviceIoError);
    }
    mode_ = Reading;
  } else {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
      failWrite(errno);
    }
    mode_ = Writing;
  }
}

void FileChannel::openReplacement(std::string_view name) {
  if (mode_ != Closed) {
    fail(failure::kFileAlreadyOpen);
  }
  if (!plainName(name)) {
    fail(failure::kBadFileName);
  }
  const std::filesystem::path folder = host_.gameFolder();
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::filesystem::path fresh;
  const int fd = createFreshBeside(folder / std::string(name), fresh);
  if (fd < 0) {
    failWrite(errno);
  }
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    const int error = errno;
    ::close(fd);
    std::filesystem::remove(fresh, ignored);
    failWrite(error);
  }
  replacing_ = std::string(name);
  fresh_ = fresh.string();
  mode_ = Writing;
}

void FileChannel::closeReplacement() {
  if (fresh_.empty()) {
    closeFile();
    return;
  }
  try {
    closeFile();
    commitReplacement(host_, fresh_, host_.gameFolder() / replacing_);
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
    failWrite(error);
  }
}

std::string FileChannel::nextToken() {
  if (mode_ != Reading) {
    fail(mode_ == Closed ? failure::kBadFileNumber : failure::kBadFileMode);
  }
  int c = std::getc(file_);
  lead_ = false;
  while (isBlank(c) || isLineEnd(c)) {
    lead_ = true;
    c = std::getc(file_);
  }
  if (c == EOF) {
    fail(std::ferror(file_) ? failure::kDeviceIoError : failure::kInputPastEnd);
  }
  std::string token;
  while (c != EOF && c != ',' && !isBlank(c) && !isLineEnd(c)) {
    // No number of the item format is this long: whatever it is, it is not read whole.
    if (token.size() == kLongestItem) {
      fail(failure::kTypeMismatch);
    }
    token += static_cast<char>(c);
    c = std::getc(file_);
  }
  // What ends the item goes with it: blanks, then one "," or one line end (CR LF as one).
  const bool blanks = isBlank(c);
  while (isBlank(c)) {
    c = std::getc(file_);
  }
  if (c == '\r') {
    end_ = ItemEnd::LineEnd;
    c = std::getc(file_);
    if (c != '\n' && c != EOF) {
      std::ungetc(c, file_);
    }
  } else if (c == '\n') {
    end_ = ItemEnd::LineEnd;
  } else if (c == ',') {
    end_ = ItemEnd::Comma;
  } else if (c == EOF) {
    end_ = ItemEnd::FileEnd;
  } else {
    end_ = ItemEnd::Blank;
    std::ungetc(c, file_);
  }
  if (blanks) {
    end_ = ItemEnd::Blank;
  }
  if (std::ferror(file_)) {
    fail(failure::kDeviceIoError);
  }
  return token;
}

bool FileChannel::atFileEnd() {
  if (mode_ != Reading) {
    return true;
  }
  const int c = std::getc(file_);
  if (c == EOF) {
    return true;
  }
  std::ungetc(c, file_);
  return false;
}

double FileChannel::nextNumber() {
  std::string token = nextToken();
  // An item that is no number: the game's files hold nothing else, so the reading stops
  // here rather than make up a value.
  if (!numberSyntax(token)) {
    fail(failure::kTypeMismatch);
  }
  for (char& ch : token) {
    if (ch == 'D' || ch == 'd') {
      ch = 'E';  // the double-precision exponent letter reads as any other
    }
  }
  const double value = std::strtod(token.c_str(), nullptr);
  if (!std::isfinite(value)) {
    fail(failure::kOverflow);
  }
  return value;
}

void FileChannel::readItem(std::int16_t& into) { into = roundToInt(nextNumber()); }

void FileChannel::readItem(float& into) {
  const double value = nextNumber();
  // Beyond half a step above the largest single-precision real nothing rounds to it.
  if (std::fabs(value) >= 3.4028235677973366e38) {
    fail(failure::kOverflow);
  }
  into = static_cast<float>(value);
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
    failWrite(flushError);
  }
  if (!closed) {
    failWrite(errno);
  }
}

}  // namespace zf
