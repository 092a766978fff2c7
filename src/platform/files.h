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
  // missing file: "File not found"; on anything but a regular file (a pipe, a device), or
  // one longer than `largest` bytes: "Bad file mode", before a byte of it is read. Output
  // creates the file or empties it.
  void openFile(std::string_view name, FileMode mode, std::uint64_t largest = kNoLargest);
  // Opens channel 1 for output on a fresh file of its own beside `name` (never an existing
  // file, never through a link); closeReplacement() then puts it in `name`'s place.
  void openReplacement(std::string_view name);
  // Closes the replacement and renames it over its file in one step, flushed to disk. "Disk
  // full" or "Device I/O Error" when the disk refuses; the old file is then as it was and the
  // replacement gone.
  void closeReplacement();
  // Closes the channel and removes an unfinished replacement; nothing fails.
  void discard();
  // The next replacement of `name` first moves the file there aside, to "NAME.refused" (or
  // "-2", "-3"; the oldest of three is taken again), and tells the player's terminal where.
  // For a saved game the game refused to load: a new save must not silently replace it.
  void keepAsideBeforeReplacing(std::string_view name) { keepAside_ = std::string(name); }

  // What stands under a plain name of the game's folder, looked at without reading it.
  enum class FileState { Missing, Readable, Folder, NotAFile, TooBig, NoAccess, Unreadable };
  FileState inspect(std::string_view name, std::uint64_t largest) const;
  // The path of a plain name of the folder, for the player's terminal ("" without a folder).
  std::string pathOf(std::string_view name) const;
  static constexpr std::uint64_t kNoLargest = ~std::uint64_t{0};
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
  // How the last item read was set in the file: whether anything (blanks, line ends) stood
  // before it, and what ended it. A saved game is read only in the form the game writes.
  enum class ItemEnd { Comma, LineEnd, Blank, FileEnd };
  bool lastItemHadLead() const { return lead_; }
  ItemEnd lastItemEnd() const { return end_; }
  // Whether the input has nothing left (a byte is looked at, not taken).
  bool atFileEnd();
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

  // Moves the file at `target` aside before its replacement takes its place.
  void keepAside(const std::filesystem::path& target);

  Host& host_;
  Mode mode_ = Closed;
  std::FILE* file_ = nullptr;
  std::string replacing_, fresh_;  // the file being replaced, its replacement's path
  std::filesystem::path writing_;  // the file written, as the player's terminal names it
  std::string keepAside_;          // the name whose file goes aside at its next replacement
  bool lead_ = false;
  ItemEnd end_ = ItemEnd::FileEnd;
};

}  // namespace zf
