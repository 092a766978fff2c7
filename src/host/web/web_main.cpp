// The game in a browser tab: mount the saved games' store, wait for the player's first key
// or click (the page may only start sound then), run the game, show how it ended.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>

#include "host/run_game.h"
#include "host/run_sources.h"
#include "host/web/web_host.h"
#include "host/web/web_net.h"

namespace {

EM_JS(int, zf_files_ready, (), { return Module.zfFilesReady ? 1 : 0; });
EM_JS(int, zf_started, (), { return Module.zfStarted ? 1 : 0; });
EM_JS(void, zf_mount_files, (), { Module.zfMountFiles(); });
// The page's address may ask for the computer player: ?computer=1|2|both&level=easy|hard.
EM_JS(void, zf_query, (const char* name, char* out, int size), {
  const value = new URLSearchParams(window.location.search).get(UTF8ToString(name)) || "";
  stringToUTF8(value, out, size);
});
EM_JS(void, zf_ended, (int status), { Module.zfEnded(status); });
// The page opened as "index.html?tutorial" starts with the tutorial, as --tutorial does.
EM_JS(int, zf_tutorial_first, (),
      { return new URLSearchParams(location.search).has('tutorial') ? 1 : 0; });

}  // namespace

int main() {
  zf_mount_files();
  while (!zf_files_ready() || !zf_started()) {
    emscripten_sleep(20);
  }
  zf::Options options;
  char computer[8] = {};
  char level[8] = {};
  zf_query("computer", computer, sizeof computer);
  zf_query("level", level, sizeof level);
  options.computer1 = std::string(computer) == "1" || std::string(computer) == "both";
  options.computer2 = std::string(computer) == "2" || std::string(computer) == "both";
  if (std::string(level) == "easy" || std::string(level) == "hard") {
    options.computerLevel = level;
  }
  std::shared_ptr<zf::net::LockstepSource> net;
  if (zf::pageAsksForNetworkGame() && !(net = zf::startPageNetworkGame(options))) {
    return 1;  // the page shows why
  }
  const zf::RunSources run = zf::wireSources(options, zf::Seating::kSwitchable, net);
  zf::WebHost host;
  if (run.seats) {
    host.seat(run.seats);
  }
  for (const auto& source : run.inOrder()) {
    host.keys().add(source);
  }
  const zf::RunResult result = zf::runPageGame(host, run, options, zf_tutorial_first() == 1);
  zf_ended(result.exitStatus);
  return result.exitStatus;
}
