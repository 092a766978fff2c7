// An output of a run (--state, --screen, --text, --audio) that is there whole or not at all:
// written into a fresh file beside its target and renamed over it once complete. A target
// that is no regular file (a device, a pipe) is written in place, and its errors still count.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace zf {

class OutputFile {
 public:
  // Opens the output; throws std::runtime_error("cannot write FILE: why") when it cannot.
  explicit OutputFile(std::filesystem::path target);
  // An output never committed leaves nothing behind.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* stream() { return stream_; }
  void write(const void* bytes, std::size_t count);
  void write(const std::string& text) { write(text.data(), text.size()); }
  // Whether the output goes straight to a device or pipe (which may not go back).
  bool inPlace() const { return inPlace_; }
  // Flushes to disk and puts the file in its target's place; throws "cannot write FILE: why"
  // (and leaves nothing) when any write, the flush or the rename failed.
  void commit();
  // Gives up the output: nothing is left behind.
  void abandon();
  // The error as the output's own.
  [[noreturn]] void failed(const std::string& why);

  const std::filesystem::path& target() const { return target_; }

 private:
  std::filesystem::path target_, fresh_;
  std::FILE* stream_ = nullptr;
  bool inPlace_ = false;
};

// Writes a whole text output.
void writeOutputText(const std::filesystem::path& file, const std::string& text);

}  // namespace zf
