// Writing key scripts: what the polls returned, a line at a time (--record).
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "host/sources/key_script.h"

namespace zf {

std::string keyScriptName(const std::string& polled) {
  if (polled.empty()) {
    return "";
  }
  if (polled.size() == 2 && polled[0] == '\0') {
    return polled[1] == 59 ? "F1" : "";
  }
  const auto c = static_cast<unsigned char>(polled[0]);
  if (c > ' ' && c < 127) {
    return std::string(1, static_cast<char>(c));
  }
  return "#" + std::to_string(c);
}

KeyRecorder::KeyRecorder(const std::filesystem::path& file, const std::string& header)
    : file_(file), out_(file, std::ios::binary) {
  out_ << header << std::flush;
  if (!out_) {
    throw std::runtime_error("cannot write " + file.string() + ": " + std::strerror(errno));
  }
}

void KeyRecorder::polled(std::uint64_t poll, const std::string& key) {
  const std::string name = keyScriptName(key);
  if (!name.empty()) {
    // The poll's digits by the game's own rule, not by a stream's locale.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, poll).ptr;
    errno = 0;
    out_ << std::string_view(digits, static_cast<std::size_t>(end - digits)) << ' ' << name << '\n'
         << std::flush;
    if (!out_) {
      const int why = errno != 0 ? errno : EIO;
      out_.close();
      // Only a file of ours goes: never a device or pipe it was written to.
      std::error_code ignored;
      if (std::filesystem::is_regular_file(std::filesystem::symlink_status(file_, ignored))) {
        std::filesystem::remove(file_, ignored);
      }
      throw std::runtime_error("cannot write " + file_.string() + ": " + std::strerror(why));
    }
  }
}

}  // namespace zf
