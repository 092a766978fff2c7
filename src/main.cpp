// zimbro: picks the host (a window, or headless with files), runs the game, ends the program.
#include <unistd.h>

#include <iostream>
#include <memory>

#include "frame/state_json.h"
#include "host/game_folder.h"
#include "host/headless/headless_host.h"
#include "host/key_script.h"
#include "host/options.h"
#include "host/outputs.h"
#include "host/run_game.h"
#ifdef ZIMBRO_WITH_SDL
#include "host/sdl/sdl_host.h"
#endif

namespace {

std::filesystem::path executableFolder(const char* argv0) {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    return self.parent_path();
  }
  return std::filesystem::absolute(argv0).parent_path();
}

// The headless outputs, written as the run ends, whatever ended it. Each is there whole or
// not at all; the first that cannot be written ends the program with status 1.
void writeHeadlessOutputs(const zf::Options& o, zf::HeadlessHost& host, zf::WavStream* audio,
                          const zf::Game& game) {
  if (o.state) {
    zf::writeOutputText(*o.state, zf::stateJson(game.s));
  }
  if (o.screen) {
#ifdef ZIMBRO_WITH_PNG
    zf::writeScreenPng(game.m.screen, *o.screen);
#else
    std::cerr << "zimbro: this build writes no PNG; --screen is left out\n";
#endif
  }
  if (o.text) {
    zf::writeOutputText(*o.text, game.m.screen.textGrid());
  }
  if (audio) {
    audio->finish(host.now());
  }
}

// Hands over to the tutorial program beside the game, never through a shell or PATH.
int startTutorial(const std::filesystem::path& programFolder) {
  const std::string tutorial = (programFolder / "zimbro-tutorial").string();
  char* const args[] = {const_cast<char*>(tutorial.c_str()), nullptr};
  ::execv(tutorial.c_str(), args);
  std::cerr << "zimbro: File not found (" << tutorial << ")\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const zf::ParsedOptions parsed = zf::parseOptions(argc, argv);
  if (parsed.exitNow) {
    return *parsed.exitNow;
  }
  const zf::Options& o = parsed.options;
  zf::KeyScript keys;
  try {
    if (o.keys) {
      keys = zf::KeyScript::load(*o.keys);
    }
  } catch (const zf::KeyScriptError& e) {
    std::cerr << "zimbro: " << e.what() << "\n";
    return 2;
  }
  const std::filesystem::path programFolder = executableFolder(argv[0]);
  const std::filesystem::path gameFolder = zf::resolveGameFolder(o.dir);

  try {
    zf::RunResult result;
    if (o.headless) {
      zf::HeadlessOptions h;
      h.keys = std::move(keys);
      h.polls = o.polls;
      h.untilSeconds = o.until;
      h.gameFolder = gameFolder;
      h.programFolder = programFolder;
      h.record = o.record;
      // The speaker goes to the WAV as it plays; without --audio it goes nowhere.
      std::unique_ptr<zf::WavStream> audio;
      if (o.audio) {
        audio = std::make_unique<zf::WavStream>(*o.audio);
        h.onTone = [wav = audio.get()](const zf::ToneSpan& tone) { wav->add(tone); };
      }
      zf::HeadlessHost host(std::move(h));
      result = zf::runGame(host, [&](const zf::Game& game) {
        writeHeadlessOutputs(o, host, audio.get(), game);
      });
    } else {
#ifdef ZIMBRO_WITH_SDL
      zf::SdlOptions s;
      s.script = o.keys ? std::optional<zf::KeyScript>(std::move(keys)) : std::nullopt;
      s.record = o.record;
      s.gameFolder = gameFolder;
      s.programFolder = programFolder;
      auto host = zf::SdlHost::open(std::move(s));
      if (!host) {
        std::cerr << "zimbro: no display could be opened; use --headless to run without one\n";
        return 2;
      }
      result = zf::runGame(*host, [](const zf::Game&) {});
#else
      std::cerr << "zimbro: this build has no window; use --headless\n";
      return 2;
#endif
    }
    if (result.handOver == "cdemo") {
      return startTutorial(programFolder);
    }
    return result.exitStatus;
  } catch (const std::exception& e) {
    std::cerr << "zimbro: " << e.what() << "\n";
    return 1;
  }
}
