// Parsing the command line with CLI11, with checks of our own where CLI11's would let a run
// that never ends through or print a range no one can read.
#include "host/options.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "host/sources/net/connection.h"

namespace zf {
namespace {

// The longest --until whose end the virtual clock can still count to in PIT ticks, in whole
// seconds: about 490 000 years.
constexpr double kLongestUntil = 15'000'000'000'000.0;

// A whole number of 1 to 2^64-1 written in digits only; anything else, or more, is refused.
std::string checkPolls(const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end || value == 0) {
    return "a whole number of polls from 1 to 18446744073709551615";
  }
  return "";
}

// A number of seconds from 0 up to the clock's reach; "nan" and "inf" never end a run.
std::string checkUntil(const std::string& text) {
  // strtod, as not every standard library has from_chars for reals; it also reads "nan",
  // "inf" and leading blanks, which are then refused.
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) ||
      end != text.c_str() + text.size() || !std::isfinite(value) || value < 0 ||
      value > kLongestUntil) {
    return "a number of seconds from 0 to 15000000000000";
  }
  return "";
}

// --dir names a folder, or a place where one can be made; never a file.
std::string checkFolder(const std::string& text) {
  std::error_code error;
  const auto status = std::filesystem::status(text, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
    return "not a folder: " + text;
  }
  return "";
}

}  // namespace

ParsedOptions parseOptions(int argc, char** argv) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  CLI::App app{"Zimbro Fandle: a two-player business game for one screen and one keyboard.",
               "zimbro"};
  app.add_flag("--headless", o.headless,
               "Run without a window: virtual clock, keys from --keys, outputs to files");
  auto* tutorial =
      app.add_flag("--tutorial", o.tutorial, "Start with the tutorial; its end starts the game");
  app.add_option("--keys", o.keys,
                 "Key script: lines 'N KEY' put KEY into the buffer before the N-th poll")
      ->check(CLI::ExistingFile);
  app.add_option("--record", o.record, "Write every polled keystroke as a key script");
  app.add_option("--watch", o.watch,
                 "Watch a record in the window: Space pauses, + and - change the speed, a "
                 "week's number and Enter (or PageUp, PageDown, Home) jump")
      ->check(CLI::ExistingFile)
      ->excludes("--headless")
      ->excludes("--keys");
  app.add_option("--dir", o.dir,
                 "Folder of the game's files (default $XDG_DATA_HOME/zimbro-fandle)")
      ->check(CLI::Validator(checkFolder, "DIR"));
  auto* polls = app.add_option("--polls", o.polls, "Headless: end right after the N-th poll")
                    ->check(CLI::Validator(checkPolls, "N"));
  auto* until =
      app.add_option("--until", o.until, "Headless: end at the first wait reaching S seconds")
          ->check(CLI::Validator(checkUntil, "S"));
  auto* state = app.add_option("--state", o.state, "Headless: the game state as JSON at the end");
  auto* screen =
      app.add_option("--screen", o.screen,
                     "Headless: the screen at the end, as PNG (as PPM for a name ending .ppm)");
  auto* text = app.add_option("--text", o.text, "Headless: the 25x40 text grid at the end");
  auto* audio = app.add_option("--audio", o.audio, "Headless: all the speaker played, as WAV");
  std::string computer;
  auto* computerOption =
      app.add_option("--computer", computer,
                     "The computer plays company 1, company 2 or both (it then answers the menu)")
          ->check(CLI::IsMember({"1", "2", "both"}));
  app.add_option("--computer-level", o.computerLevel, "The computer player's level")
      ->check(CLI::IsMember({"easy", "normal", "hard"}));
  std::string hostPort;
  auto* host = app.add_option("--host", hostPort,
                              "Play over the network: wait for one player to join on PORT "
                              "(default 27090); you play company 1 and answer the menu")
                   ->expected(0, 1)
                   ->check(CLI::Range(0, 65535))
                   // The computer of one machine would type on that machine alone, and
                   // the tutorial is a lesson for one.
                   ->excludes(computerOption)
                   ->excludes(tutorial);
  app.add_option("--join", o.join,
                 "Play over the network: join the game hosted at HOST[:PORT] ([V6]:PORT for "
                 "IPv6); you play company 2")
      ->excludes(host)
      ->excludes(computerOption)
      ->excludes(tutorial)
      ->check(CLI::Validator(
          [](std::string& text) {
            try {
              net::parsePeerAddress(text);
              return std::string();
            } catch (const net::ConnectionError& e) {
              return std::string(e.what());
            }
          },
          "HOST[:PORT]"));
  for (CLI::Option* headlessOnly : {polls, until, state, screen, text, audio}) {
    headlessOnly->needs("--headless");
  }
  try {
    app.parse(argc, argv);
    o.computer1 = computer == "1" || computer == "both";
    o.computer2 = computer == "2" || computer == "both";
    if (host->count() > 0) {
      o.hostPort =
          hostPort.empty() ? net::kDefaultPort : static_cast<std::uint16_t>(std::stoi(hostPort));
    }
  } catch (const CLI::CallForHelp& e) {
    parsed.exitNow = app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "zimbro: " << e.what() << "\n(zimbro --help lists the options)\n";
    parsed.exitNow = 2;
  }
  return parsed;
}

}  // namespace zf
