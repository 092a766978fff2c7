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
  // How many games' records the game's folder keeps (0: none); unset, a window keeps a few
  // and a headless run none.
  std::optional<int> keepRecords;
  std::optional<std::filesystem::path> watch;  // a record to watch in the window
  std::optional<std::string> watchGame;        // a hosted network game to watch, "HOST[:PORT]"
  int watchers = 4;                            // how many may watch the game this one hosts
  // Headless outputs and ends.
  std::optional<std::uint64_t> polls;
  std::optional<double> until;
  std::optional<std::filesystem::path> state, screen, text, audio;
  // The computer player: the companies it plays at the start (1, 2 or both), and its level.
  bool computer1 = false, computer2 = false;
  std::string computerLevel = "normal";
  // The game level the computer chooses when it starts the games itself (--computer both).
  std::string gameLevel = "beginner";
  // A network game: hosting on a port (0: any free one), or joining "HOST[:PORT]".
  std::optional<std::uint16_t> hostPort;
  std::optional<std::string> join;
  std::optional<std::string> code;         // the join code (the host makes one when none)
  std::optional<std::string> listen;       // the host's (or the relay's) one address to listen on
  std::optional<std::string> via;          // the relay a host plays through, "RELAY[:PORT]"
  std::optional<std::uint16_t> relayPort;  // --relay: run a relay on this port, no game
};

struct ParsedOptions {
  Options options;
  std::optional<int> exitNow;  // --help (0) or a bad command line (2): nothing to run
};

ParsedOptions parseOptions(int argc, char** argv);

}  // namespace zf
