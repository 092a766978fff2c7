// Parsing the command line with CLI11.
#include "host/options.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "host/net/connection.h"

namespace zf {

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
  app.add_option("--dir", o.dir,
                 "Folder of the game's files (default $XDG_DATA_HOME/zimbro-fandle)");
  auto* polls = app.add_option("--polls", o.polls, "Headless: end right after the N-th poll")
                    ->check(CLI::PositiveNumber);
  auto* until = app.add_option("--until", o.until,
                               "Headless: end at the first wait reaching S seconds")
                    ->check(CLI::NonNegativeNumber);
  auto* state = app.add_option("--state", o.state, "Headless: the game state as JSON at the end");
  auto* screen = app.add_option("--screen", o.screen, "Headless: the screen as PNG at the end");
  auto* text = app.add_option("--text", o.text, "Headless: the 25x40 text grid at the end");
  auto* audio = app.add_option("--audio", o.audio, "Headless: all the speaker played, as WAV");
  std::string computer;
  auto* computerOption = app.add_option("--computer", computer,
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
      o.hostPort = hostPort.empty() ? net::kDefaultPort
                                    : static_cast<std::uint16_t>(std::stoi(hostPort));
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
