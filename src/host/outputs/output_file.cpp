// Outputs written beside their target and renamed into place, or written in place to a device.
#include "host/outputs/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/fresh_file.h"

namespace zf {
namespace {

// Keeps half-written content away from a regular or new target by filling a fresh file and
// renaming it in commit(), while a device or pipe is opened and written directly. The caller
// writes as often as needed and must then call commit(); otherwise the destructor's abandon()
// discards the fresh file. A null `stream_` marks an output that is over, and an empty `fresh_`
// means no file is left to remove.
std::string reason(int error) { return std::strerror(error); }

}  // namespace

OutputFile::OutputFile(std::filesystem::path target) : target_(std::move(target)) {
  std::error_code error;
  const auto status = std::filesystem::status(target_, error);
  int fd = -1;
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    if (std::filesystem::is_directory(status)) {
      failed("it is a folder");
    }
    // A device or a pipe: there is nothing to rename over, and renaming over a device node
    // would put a file in its place.
    inPlace_ = true;
    fd = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
  } else {
    fd = createFreshBeside(target_, fresh_);
  }
  if (fd < 0) {
    failed(reason(errno));
  }
  stream_ = ::fdopen(fd, "wb");
  if (!stream_) {
    const int why = errno;
    ::close(fd);
    // A constructor that throws gets no destructor call, so the fresh file is removed here.
    abandon();
    failed(reason(why));
  }
}

OutputFile::~OutputFile() { abandon(); }

void OutputFile::write(const void* bytes, std::size_t count) {
  if (stream_ && count > 0 && std::fwrite(bytes, 1, count, stream_) != count) {
    const int why = errno;
    abandon();
    failed(reason(why));
  }
}

void OutputFile::commit() {
  if (!stream_) {
    failed("it was given up");
  }
  // Cleared so that an older, unrelated error is not reported; a failure that sets no errno
  // becomes EIO below.
  errno = 0;
  bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
  int why = errno;
  // The bytes must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  if (ok && !inPlace_ && ::fsync(::fileno(stream_)) != 0) {
    ok = false;
    why = errno;
  }
  if (std::fclose(stream_) != 0 && ok) {
    ok = false;
    why = errno;
  }
  // fclose ends the stream even when it fails, so abandon() must not close it again.
  stream_ = nullptr;
  if (ok && !inPlace_) {
    std::error_code error;
    std::filesystem::rename(fresh_, target_, error);
    if (error) {
      ok = false;
      why = error.value();
    } else {
      fresh_.clear();
    }
  }
  if (!ok) {
    abandon();
    failed(reason(why == 0 ? EIO : why));
  }
}

void OutputFile::abandon() {
  if (stream_) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!fresh_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(fresh_, ignored);
    fresh_.clear();
  }
}

void OutputFile::failed(const std::string& why) {
  throw std::runtime_error("cannot write " + target_.string() + ": " + why);
}

void writeOutputText(const std::filesystem::path& file, const std::string& text) {
  OutputFile out(file);
  out.write(text);
  out.commit();
}

}  // namespace zf
