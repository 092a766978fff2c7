// A headless machine and game for unit tests: a fresh temporary game folder, a virtual
// clock, and keys from an optional script.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "frame/game.h"
#include "host/headless/headless_host.h"
#include "platform/machine.h"

namespace zf::test {

// A folder of its own under the system's temp folder, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Everything a routine test needs: rig.g is the Game, rig.m the Machine, rig.host the host.
struct Rig {
  explicit Rig(std::string_view keyScript = "");
  TempFolder folder;
  HeadlessHost host;
  Machine m;
  Game g;

  // Row 1..25 of the text grid, 40 characters.
  std::string textRow(int row) const;
  // How many tones of that frequency the speaker has been given.
  int tonesOf(int frequency) const;
};

// Writes a file into a folder (for "pics", "data" and key scripts).
void writeFile(const std::filesystem::path& file, std::string_view text);
std::string readFile(const std::filesystem::path& file);
// A record's key lines, without its header (which names the machine and the moment).
std::string readKeys(const std::filesystem::path& record);

// A program run through the shell: its exit status (-1 when it did not exit) and what it
// printed, its errors included.
struct ProgramRun {
  int status = -1;
  std::string out;
};
ProgramRun runProgram(const std::string& command);

}  // namespace zf::test
