// The file channel: opening a plain name of the game's folder, writing and reading items.
#include "platform/files.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/failure.h"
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
}

bool FileChannel::fileExists(std::string_view name) const {
  if (!plainName(name)) {
    return false;
  }
  std::error_code error;
  return std::filesystem::is_regular_file(host_.gameFolder() / std::string(name), error);
}

void FileChannel::openFile(std::string_view name, FileMode mode) {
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
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
      fail(errno == ENOENT || errno == ENOTDIR ? failure::kFileNotFound
                                               : failure::kDeviceIoError);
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
  while (isBlank(c) || isLineEnd(c)) {
    c = std::getc(file_);
  }
  if (c == EOF) {
    fail(std::ferror(file_) ? failure::kDeviceIoError : failure::kInputPastEnd);
  }
  std::string token;
  while (c != EOF && c != ',' && !isBlank(c) && !isLineEnd(c)) {
    token += static_cast<char>(c);
    c = std::getc(file_);
  }
  // What ends the item goes with it: blanks, then one "," or one line end (CR LF as one).
  while (isBlank(c)) {
    c = std::getc(file_);
  }
  if (c == '\r') {
    c = std::getc(file_);
    if (c != '\n' && c != EOF) {
      std::ungetc(c, file_);
    }
  } else if (c != ',' && c != '\n' && c != EOF) {
    std::ungetc(c, file_);
  }
  if (std::ferror(file_)) {
    fail(failure::kDeviceIoError);
  }
  return token;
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
