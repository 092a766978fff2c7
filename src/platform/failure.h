// How the modelled PC ends a program: a failure with its message, STOP, or another program.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace zf {

// A failure of the modelled PC ("Illegal function call", "File not found", ...). The program
// ends: the message goes on a new line of the screen and to stderr, exit status 1.
class MachineFailure : public std::runtime_error {
 public:
  explicit MachineFailure(const std::string& message, std::string where = "")
      : std::runtime_error(message), where_(std::move(where)) {}
  // Where it happened, for the player's terminal ("picture file /x/pics, word 12 of 2898");
  // the screen shows only the PC's message.
  const std::string& where() const { return where_; }

 private:
  std::string where_;
};

// The game's STOP: "STOP" has been printed; the program ends with status 0.
struct ProgramStop {};

// The game hands over to another program by name: "main" (the game afresh) or "cdemo"
// (the tutorial). Control never comes back to this run.
struct ProgramRun {
  std::string name;
};

// The failure messages of the modelled PC, spelt once.
namespace failure {
inline constexpr const char* kIllegalFunctionCall = "Illegal function call";
inline constexpr const char* kOutOfMemory = "Out of memory";
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kInputPastEnd = "Input past end";
inline constexpr const char* kOverflow = "Overflow";
inline constexpr const char* kDivisionByZero = "Division by zero";
inline constexpr const char* kDiskFull = "Disk full";
inline constexpr const char* kDeviceIoError = "Device I/O Error";
inline constexpr const char* kDiskNotReady = "Disk not Ready";
inline constexpr const char* kBadFileMode = "Bad file mode";
inline constexpr const char* kBadFileName = "Bad file name";
inline constexpr const char* kBadFileNumber = "Bad file number";
inline constexpr const char* kFileAlreadyOpen = "File already open";
inline constexpr const char* kDiskWriteProtect = "Disk Write Protect";
inline constexpr const char* kTypeMismatch = "Type mismatch";
}  // namespace failure

[[noreturn]] inline void fail(const char* message) { throw MachineFailure(message); }

}  // namespace zf
