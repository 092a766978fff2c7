// zimbro: picks the host (a window, or headless with files), runs the game, ends the program.
#include <iostream>
#include <memory>

#include "frame/state_json.h"
#include "host/headless/headless_host.h"
#include "host/kept_run_record.h"
#include "host/options.h"
#include "host/outputs/outputs.h"
#include "host/outputs/run_files.h"
#include "host/run_game.h"
#include "host/run_sources.h"
#include "host/sources/key_script.h"
#include "host/sources/net/net_host.h"
#include "host/sources/net/net_play.h"
#include "host/sources/net/relay.h"
#include "host/sources/record_header.h"
#include "host/watch_hosted_game.h"
#ifdef ZIMBRO_WITH_SDL
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_net_wait.h"
#include "host/sdl/watch_window.h"
#include "host/watch/live_follow.h"
#endif
#ifdef ZIMBRO_WINDOW_PROGRAM
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

#ifdef ZIMBRO_WINDOW_PROGRAM
// The window is a program of its own (this one with the SDL host), so that a headless run
// loads none of the window's libraries. It takes the whole command line and this process:
// beside this program in a build, in the install's libexec folder otherwise. Only the real
// path of this program is used to find it, never a search path.
int openWindow(char** argv) {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    std::cerr << "zimbro: cannot find the window's program: " << error.message() << "\n";
    return 2;
  }
  int lastError = ENOENT;
  for (const char* place : {ZIMBRO_WINDOW_PROGRAM, ZIMBRO_WINDOW_INSTALLED}) {
    const std::filesystem::path program = self.parent_path() / place;
    ::execv(program.c_str(), argv);  // returns only when it could not start
    if (errno != ENOENT) {
      lastError = errno;
      break;
    }
  }
  std::cerr << "zimbro: the window's program could not start (" << std::strerror(lastError)
            << "); use --headless to run without a window\n";
  return 2;
}
#endif

// The headless outputs, written as the run ends, whatever ended it. Each is there whole or
// not at all; the first that cannot be written ends the program with status 1.
void writeHeadlessOutputs(const zf::Options& o, zf::HeadlessHost& host, zf::WavStream* audio,
                          const zf::Game& game) {
  if (o.state) {
    zf::writeOutputText(*o.state, zf::stateJson(game.s));
  }
  if (o.screen && zf::isPpmName(*o.screen)) {
    zf::writeScreenPpm(game.m.screen, *o.screen);
  } else if (o.screen) {
#ifdef ZIMBRO_WITH_PNG
    zf::writeScreenPng(game.m.screen, *o.screen);
#else
    std::cerr << "zimbro: this build writes no PNG; --screen is left out (NAME.ppm is written)\n";
#endif
  }
  if (o.text) {
    zf::writeOutputText(*o.text, game.m.screen.textGrid());
  }
  if (audio) {
    audio->finish(host.now());
  }
}

// Runs the game, through the network game's view of the host when there is one.
zf::RunResult play(zf::Host& host, const zf::RunSources& run, bool tutorial,
                   const std::function<void(const zf::Game&)>& onEnd, zf::KeptRunRecord* kept) {
  const auto onStart = [&run, kept](const zf::Game& game) {
    run.watch(game);
    if (kept) {
      kept->watch(game);
    }
  };
  const auto onEndKept = [&onEnd, kept](const zf::Game& game) {
    if (kept) {
      kept->ended(game);
    }
    onEnd(game);
  };
  if (!run.net) {
    return zf::runGame(host, onEndKept, onStart, run.start(tutorial));
  }
  zf::net::NetHost netHost(host, *run.net);
  const zf::RunResult result = zf::runGame(netHost, onEndKept, onStart, run.start(tutorial));
  run.net->finish("its game has ended");
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const zf::ParsedOptions parsed = zf::parseOptions(argc, argv);
  if (parsed.exitNow) {
    return *parsed.exitNow;
  }
  const zf::Options& o = parsed.options;
  if (o.relayPort) {
    return zf::net::relayProgram(o.listen, *o.relayPort);  // a relay runs no game
  }
#ifdef ZIMBRO_WINDOW_PROGRAM
  if (!o.headless) {
    return openWindow(argv);
  }
#endif
  std::filesystem::path gameFolder;
  if (const auto refused = zf::checkRunFiles(o, gameFolder)) {
    return *refused;
  }
  zf::KeyScript keys;
  bool keysAreRecord = false;  // the script holds every key of a run, its demonstrations' too
  try {
    if (o.keys) {
      keys = zf::KeyScript::open(*o.keys);
      const zf::RecordHeader header = zf::parseRecordHeader(keys.header);
      zf::checkRecordPictures(o.keys->string(), header, gameFolder);
      keysAreRecord = header.version.has_value();
    }
  } catch (const zf::KeyScriptError& e) {
    std::cerr << "zimbro: " << e.what() << "\n";
    return 2;
  }
  const std::filesystem::path programFolder = executableFolder(argv[0]);
  if (o.watchGame) {
    zf::HostedGameWindow window;
#ifdef ZIMBRO_WITH_SDL
    window = [&](const auto& source, const auto& waiting) {
      return zf::sdl::watchLiveInWindow(zf::watch::liveRecord(source), zf::watch::settledOf(source),
                                        waiting, gameFolder, programFolder);
    };
#endif
    return zf::watchHostedGame(o, gameFolder, programFolder, window,
                               [&o](zf::HeadlessHost& host, const zf::Game& game) {
                                 writeHeadlessOutputs(o, host, nullptr, game);
                               });
  }
  if (o.watch) {
#ifdef ZIMBRO_WITH_SDL
    return zf::sdl::watchInWindow(*o.watch, gameFolder, programFolder);
#else
    std::cerr << "zimbro: this build has no window to watch a record in\n";
    return 2;
#endif
  }
  const std::string recordHeader = o.record ? zf::recordHeader(o, gameFolder) : "";

  std::shared_ptr<zf::net::LockstepSource> net;
  std::function<void(const std::string&)> windowNotice;  // set once a window is open
  std::function<void(bool)> windowStalled;
#ifdef ZIMBRO_WITH_SDL
  // The window common to every run; a network game's opens before its connection.
  const auto windowOptions = [&] {
    zf::SdlOptions s;
    s.record = o.record;
    s.recordHeader = recordHeader;
    s.gameFolder = gameFolder;
    s.programFolder = programFolder;
    return s;
  };
  std::unique_ptr<zf::SdlHost> netWindow;
  if (!o.headless && (o.hostPort || o.join)) {
    zf::SdlOptions s = windowOptions();
    // The person's keys go to the network game, which puts them in D polls later.
    s.capture = [&net](zf::Keystroke key) {
      if (net) {
        net->typed(key);
      }
    };
    netWindow = zf::SdlHost::open(std::move(s));
    if (!netWindow) {
      std::cerr << "zimbro: no display could be opened; use --headless to run without one\n";
      return 2;
    }
  }
#endif
  if (o.hostPort || o.join) {
    zf::net::NetPlayOptions n;
    n.hostPort = o.hostPort;
    n.join = o.join;
    n.code = o.code;
    n.listen = o.listen;
    n.via = o.via;
    n.watchers = o.watchers;
    n.gameFolder = gameFolder;
    n.script = std::move(keys);
    keys = {};
    n.stalled = [&windowStalled](bool waiting) {
      if (windowStalled) {
        windowStalled(waiting);
      }
    };
    n.notice = [&windowNotice](const std::string& text) {
      std::cerr << "zimbro: " << text << "\n";
      if (windowNotice) {
        windowNotice(text);
      }
    };
    try {
#ifdef ZIMBRO_WITH_SDL
      net = netWindow ? zf::connectInWindow(*netWindow, std::move(n))
                      : zf::net::startNetworkGame(std::move(n));
#else
      net = zf::net::startNetworkGame(std::move(n));
#endif
    } catch (const zf::HostEndsRun&) {
      std::cerr << "zimbro: the window was closed before the game began\n";
      return 0;
    } catch (const std::exception& e) {
      std::cerr << "zimbro: no network game: " << e.what() << "\n";
      return 1;
    }
  }

  // Everything that types besides the key script and the person, one way for every host.
  const zf::RunSources run =
      zf::wireSources(o, o.headless ? zf::Seating::kHeadless : zf::Seating::kSwitchable, net);
  if (keysAreRecord) {
    run.demonstrator->replayRecord();
  }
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
      h.recordHeader = recordHeader;
      h.sources = run.inOrder();
      // The speaker goes to the WAV as it plays; without --audio it goes nowhere.
      std::unique_ptr<zf::WavStream> audio;
      if (o.audio) {
        audio = std::make_unique<zf::WavStream>(*o.audio);
        h.onTone = [wav = audio.get()](const zf::ToneSpan& tone) { wav->add(tone); };
      }
      zf::HeadlessHost host(std::move(h));
      const auto kept = zf::KeptRunRecord::start(o, gameFolder, false, host.keys());
      result = play(
          host, run, o.tutorial,
          [&](const zf::Game& game) { writeHeadlessOutputs(o, host, audio.get(), game); },
          kept.get());
    } else {
#ifdef ZIMBRO_WITH_SDL
      std::unique_ptr<zf::SdlHost> host = std::move(netWindow);
      if (host) {
        for (auto& source : run.inOrder()) {
          host->keys().add(source);
        }
      } else {
        zf::SdlOptions s = windowOptions();
        s.script = o.keys ? std::optional<zf::KeyScript>(std::move(keys)) : std::nullopt;
        s.sources = run.inOrder();
        s.seats = run.seats;
        host = zf::SdlHost::open(std::move(s));
      }
      if (!host) {
        std::cerr << "zimbro: no display could be opened; use --headless to run without one\n";
        return 2;
      }
      windowNotice = [h = host.get()](const std::string& text) { h->showNotice(text); };
      windowStalled = [h = host.get()](bool waiting) { h->waitingForPeer(waiting); };
      const auto kept = zf::KeptRunRecord::start(o, gameFolder, true, host->keys());
      result = play(
          *host, run, o.tutorial, [](const zf::Game&) {}, kept.get());
      windowNotice = nullptr;
      windowStalled = nullptr;
#else
      std::cerr << "zimbro: this build has no window; use --headless\n";
      return 2;
#endif
    }
    return result.exitStatus;
  } catch (const std::exception& e) {
    std::cerr << "zimbro: " << e.what() << "\n";
    return 1;
  }
}
