// The command line: the game has no settings of its own; these options belong to the hosts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zf {

struct Options {
  bool headless = false;
  bool tutorial = false;  // start with the tutorial instead of the game's title
  std::optional<std::filesystem::path> keys, record, dir;
  std::optional<std::filesystem::path> watch;  // a record to watch in the window
  // Headless outputs and ends.
  std::optional<std::uint64_t> polls;
  std::optional<double> until;
  std::optional<std::filesystem::path> state, screen, text, audio;
  // The computer player: the companies it plays at the start (1, 2 or both), and its level.
  bool computer1 = false, computer2 = false;
  std::string computerLevel = "normal";
  // A network game: hosting on a port (0: any free one), or joining "HOST[:PORT]".
  std::optional<std::uint16_t> hostPort;
  std::optional<std::string> join;
};

struct ParsedOptions {
  Options options;
  std::optional<int> exitNow;  // --help (0) or a bad command line (2): nothing to run
};

ParsedOptions parseOptions(int argc, char** argv);

}  // namespace zf
