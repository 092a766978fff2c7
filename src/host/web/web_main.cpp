// The game in a browser tab: mount the saved games' store, wait for the player's first key
// or click (the page may only start sound then), run the game, show how it ended.
#include <emscripten.h>

#include <iostream>
#include <memory>

#include "host/run_game.h"
#include "host/web/web_host.h"

namespace {

EM_JS(int, zf_files_ready, (), { return Module.zfFilesReady ? 1 : 0; });
EM_JS(int, zf_started, (), { return Module.zfStarted ? 1 : 0; });
EM_JS(void, zf_mount_files, (), { Module.zfMountFiles(); });
EM_JS(void, zf_ended, (int status), { Module.zfEnded(status); });
// The page opened as "index.html?tutorial" starts with the tutorial, as --tutorial does.
EM_JS(int, zf_tutorial_first, (), {
  return new URLSearchParams(location.search).has('tutorial') ? 1 : 0;
});

}  // namespace

int main() {
  zf_mount_files();
  while (!zf_files_ready() || !zf_started()) {
    emscripten_sleep(20);
  }
  zf::WebHost host;
  auto demonstrator = std::make_shared<zf::Demonstrator>();
  host.keys().add(demonstrator);
  const zf::RunResult result =
      zf::runGame(host, [&](const zf::Game&) { host.presentNow(); }, {},
                  {zf_tutorial_first() == 1, demonstrator.get()});
  zf_ended(result.exitStatus);
  return result.exitStatus;
}
