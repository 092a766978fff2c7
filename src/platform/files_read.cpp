// The file channel's reading: items in the item format, numbers by its rules, and how each
// item stood in the file.
#include <cmath>
#include <optional>
#include <string>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"

namespace zf {
namespace {

bool isBlank(int c) { return c == ' '; }

// Longer than any number the item format writes (at most 14 characters), with room for
// a hand-made file's leading zeros.
constexpr std::size_t kLongestItem = 64;
bool isLineEnd(int c) { return c == '\r' || c == '\n'; }

}  // namespace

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
  const std::string token = nextToken();
  // An item that is no number: the game's files hold nothing else, so the reading stops
  // here rather than make up a value.
  const std::optional<double> value = decimalValue(token);
  if (!value) {
    fail(failure::kTypeMismatch);
  }
  if (!std::isfinite(*value)) {
    fail(failure::kOverflow);
  }
  return *value;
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

}  // namespace zf
