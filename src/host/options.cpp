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

#include "host/outputs/kept_records.h"
#include "host/sources/net/connection.h"
#include "host/sources/net/gallery.h"
#include "host/sources/net/join_code.h"
#include "platform/numbers.h"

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

// A number of seconds from 0 up to the clock's reach, in the PC's form of a number whatever
// the locale; "nan", "inf" and blanks are no number and never end a run.
std::string checkUntil(const std::string& text) {
  const std::optional<double> value = decimalValue(text);
  if (!value || !std::isfinite(*value) || *value < 0 || *value > kLongestUntil) {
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

// A port: a whole number of 0 to 65535 in decimal digits only ("0x6a0c" and "1e3" are no
// ports, "027196" is 27196).
std::string checkPort(const std::string& text) {
  std::uint16_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end) {
    return "a port from 0 to 65535";
  }
  return "";
}

// A peer's address, HOST[:PORT] or [V6]:PORT, as the network game reads it.
std::string checkPeerAddress(const std::string& text) {
  try {
    net::parsePeerAddress(text);
    return "";
  } catch (const net::ConnectionError& e) {
    return e.what();
  }
}

// The value of a port that checkPort has let through.
std::uint16_t portValue(const std::string& text) {
  std::uint16_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Every option counts once: a second --tutorial or --computer-level is as much a mistake as a
// second --computer, and saying so beats keeping one of them silently.
void refuseRepeats(CLI::App& app) {
  for (CLI::Option* option : app.get_options()) {
    if (option->get_name() != "--help") {
      option->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    }
  }
}

// The refusal with every long value of the command line cut to its first 40 characters, so
// that a mistyped or hostile value of any length is named in a line a person can read.
std::string shortened(std::string message, int argc, char** argv) {
  constexpr std::size_t kShown = 40;
  for (int i = 1; i < argc; ++i) {
    const std::string value = argv[i];
    if (value.size() <= kShown + 3) {
      continue;
    }
    const std::string cut = value.substr(0, kShown) + "...";
    for (std::size_t at = message.find(value); at != std::string::npos;
         at = message.find(value, at + cut.size())) {
      message.replace(at, value.size(), cut);
    }
  }
  // What CLI11 quotes of a value it has cut into pieces (an "=" form, a list) is cut too.
  std::string out;
  std::size_t run = 0;
  for (char c : message) {
    run = c == ' ' || c == '\n' ? 0 : run + 1;
    if (run <= kShown + 3) {
      out += c;
    } else if (run == kShown + 4) {
      out += "...";
    }
  }
  return out;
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
  app.add_option("--keep-records", o.keepRecords,
                 "Keep the last N games' records in the game's folder, under records/ (0: none; "
                 "default 10 in the window, none headless)")
      ->check(CLI::Range(0, kKeptRecordsAtMost));
  std::string watchText;
  auto* watch = app.add_option("--watch", watchText,
                               "Watch a record in the window: Space pauses, Right steps, + and - "
                               "change the speed, a week's number and Enter jump (P first: a "
                               "poll); with --code, watch the game hosted at HOST[:PORT]");
  app.add_option("--dir", o.dir,
                 "Folder of the game's files (default $XDG_DATA_HOME/zimbro-fandle)")
      ->check(CLI::Validator(checkFolder, "DIR"));
  auto* polls = app.add_option("--polls", o.polls, "Headless: end right after the N-th poll")
                    ->check(CLI::Validator(checkPolls, "N"));
  // Kept as text and read by the game's own reading of a number: CLI11's own reads in the
  // process's locale.
  std::string untilText;
  auto* until =
      app.add_option("--until", untilText, "Headless: end at the first wait reaching S seconds")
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
      ->check(CLI::IsMember({"easy", "normal", "hard"}))
      ->needs(computerOption);
  app.add_option("--game-level", o.gameLevel,
                 "The game level the computer chooses at the menu with --computer both")
      ->check(CLI::IsMember({"beginner", "expert", "tycoon"}))
      ->needs(computerOption);
  // The machines of a network game and a relay run no computer player and no tutorial: the
  // computer of one machine would type on that machine alone, and the tutorial is a lesson
  // for one. A machine that waits for others takes a PORT, or its default without one.
  const auto networked = [&](CLI::Option* option) {
    return option->excludes(computerOption)->excludes(tutorial);
  };
  const auto waitsOnPort = [&](CLI::Option* option) {
    return networked(option->expected(0, 1)->check(CLI::Validator(checkPort, "PORT")));
  };
  std::string hostPort;
  auto* host = waitsOnPort(app.add_option("--host", hostPort,
                                          "Play over the network: wait for one player to join "
                                          "on PORT (default 27090); you play company 1 and "
                                          "answer the menu"));
  networked(app.add_option("--join", o.join,
                           "Play over the network: join the game hosted at HOST[:PORT] ([V6]:PORT "
                           "for IPv6); you play company 2"))
      ->excludes(host)
      ->check(CLI::Validator(checkPeerAddress, "HOST[:PORT]"));
  // The network game's code and the host's address.
  auto* code =
      app.add_option("--code", o.code,
                     "The join code of a network game: the host's own (it makes one without), "
                     "or the one the hosting player gave you")
          ->check(CLI::Validator(
              [](std::string& text) {
                return net::normalJoinCode(text) ? std::string()
                                                 : std::string(
                                                       "a join code is six letters and "
                                                       "digits, such as 7KQ-M3X");
              },
              "CODE"));
  auto* via = app.add_option("--via", o.via,
                             "Host through the relay at RELAY[:PORT] (default port 27091), for "
                             "players behind home routers")
                  ->needs(host)
                  ->check(CLI::Validator(checkPeerAddress, "HOST[:PORT]"));
  std::string relayPort;
  auto* relay = waitsOnPort(app.add_option("--relay", relayPort,
                                           "Run a relay on PORT (default 27091) that pairs hosts "
                                           "and joiners by their code; no game of its own"))
                    ->excludes(host)
                    ->excludes(code);
  auto* listen = app.add_option("--listen", o.listen,
                                "Host (or relay) on this one address of the machine (default: "
                                "every address, IPv4 and IPv6)")
                     ->excludes(via);
  (void)listen;
  app.add_option("--watchers", o.watchers,
                 "Host: how many may watch the game with its code (default 4; 0: none)")
      ->check(CLI::Range(0, net::kMostWatchers))
      ->needs(host)
      ->excludes(via);
  // A watched record plays alone: nobody types, nothing is recorded, no network.
  for (const char* other : {"--keys", "--record", "--tutorial", "--computer", "--host", "--join"}) {
    watch->excludes(other);
  }
  for (CLI::Option* headlessOnly : {polls, until, state, screen, text, audio}) {
    headlessOnly->needs("--headless");
  }
  refuseRepeats(app);
  try {
    app.parse(argc, argv);
    o.computer1 = computer == "1" || computer == "both";
    o.computer2 = computer == "2" || computer == "both";
    if (until->count() > 0) {
      o.until = decimalValue(untilText);
    }
    if (o.join && !o.code) {
      throw CLI::ValidationError("--join", "needs the code the hosting player was given (--code)");
    }
    if (relay->count() > 0) {
      o.relayPort = relayPort.empty() ? net::kDefaultRelayPort : portValue(relayPort);
      if (o.join) {
        throw CLI::ValidationError("--relay", "runs no game: it goes with no --join");
      }
    }
    if (o.listen && host->count() == 0 && relay->count() == 0) {
      throw CLI::ValidationError("--listen", "goes with --host or --relay");
    }
    if (watch->count() > 0 && code->count() > 0) {
      if (const std::string why = checkPeerAddress(watchText); !why.empty()) {
        throw CLI::ValidationError("--watch", why);
      }
      o.watchGame = watchText;
    } else if (watch->count() > 0) {
      if (const std::string why = CLI::ExistingFile(watchText); !why.empty()) {
        throw CLI::ValidationError("--watch", why);
      }
      if (o.headless) {
        throw CLI::ValidationError("--watch", "a record is watched in the window, not headless");
      }
      o.watch = watchText;
    }
    if (code->count() > 0 && host->count() == 0 && !o.join && !o.watchGame) {
      throw CLI::ValidationError("--code", "goes with --host, --join or --watch");
    }
    if (host->count() > 0) {
      o.hostPort = hostPort.empty() ? net::kDefaultPort : portValue(hostPort);
    }
  } catch (const CLI::CallForHelp& e) {
    parsed.exitNow = app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "zimbro: " << shortened(e.what(), argc, argv)
              << "\n(zimbro --help lists the options)\n";
    parsed.exitNow = 2;
  }
  return parsed;
}

}  // namespace zf
