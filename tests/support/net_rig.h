// Running the real zimbro as separate processes for the network game's tests: started with
// its arguments, its stderr kept in a file, waited for with a time limit.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zf::test {

class Process {
 public:
  // Starts `program` with `args`; its stderr (and stdout) go to `log`.
  Process(const std::string& program, const std::vector<std::string>& args,
          const std::filesystem::path& log);
  ~Process();
  // The exit status, or -1 when it was killed or did not end within `limit` (then killed).
  int wait(std::chrono::milliseconds limit = std::chrono::seconds(60));
  void kill();
  const std::filesystem::path& log() const { return log_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::filesystem::path log_;
};

// The port a hosting zimbro says it waits on, read from its log within `limit`.
std::optional<std::uint16_t> hostedPort(const std::filesystem::path& log,
                                        std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace zf::test
