// The file channel of the modelled PC: channel 1 on a text file of the game's folder, with
// the item format of numbers separated by "," and CR LF line ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace zf {

// One number of writeItems: an integer or a real.
struct FileItem {
  FileItem(int v) : isReal(false), integer(static_cast<std::int16_t>(v)) {}
  FileItem(float v) : isReal(true), real(v) {}
  FileItem(double v) : isReal(true), real(static_cast<float>(v)) {}
  bool isReal;
  std::int16_t integer = 0;
  float real = 0;
};

enum class FileMode { Input, Output };

class FileChannel {
 public:
  explicit FileChannel(Host& host) : host_(host) {}
  ~FileChannel();
  FileChannel(const FileChannel&) = delete;
  FileChannel& operator=(const FileChannel&) = delete;

  // Opens channel 1 on a file of the game's folder. The name is one plain name ("data",
  // "pics"); anything that could leave the folder is refused ("Bad file name"). Input on a
  // missing file: "File not found"; output creates the file or empties it.
  void openFile(std::string_view name, FileMode mode);
  // Whether a file of that plain name stands in the game's folder; a folder that cannot be
  // read holds none.
  bool fileExists(std::string_view name) const;
  // One line of numbers separated by ",", ended by CR LF.
  void writeItems(std::initializer_list<FileItem> items);
  // The next number of the file, rounded into an integer ("Overflow" outside the 16-bit
  // range) or as a real. "Input past end" after the last number; an item that is no
  // number: "Type mismatch".
  void readItem(std::int16_t& into);
  void readItem(float& into);
  template <typename... T>
  void readItems(T&... into) {
    (readItem(into), ...);
  }
  // Closes the channel; written text is on disk afterwards. Closing a closed channel does
  // nothing.
  void closeFile();
  bool isOpen() const { return mode_ != Closed; }

 private:
  enum Mode { Closed, Reading, Writing };
  // The text of the next item, and the number it stands for.
  std::string nextToken();
  double nextNumber();

  Host& host_;
  Mode mode_ = Closed;
  std::FILE* file_ = nullptr;
};

}  // namespace zf
