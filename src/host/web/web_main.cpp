// The game in a browser tab: mount the saved games' store, wait for the player's first key
// or click (the page may only start sound then), run the game, show how it ended.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>

#include "host/kept_run_record.h"
#include "host/run_game.h"
#include "host/run_sources.h"
#include "host/web/web_host.h"
#include "host/web/web_net.h"
#include "host/web/web_watch.h"
#include "host/web/web_watch_net.h"

namespace {

EM_JS(int, zf_files_ready, (), { return Module.zfFilesReady ? 1 : 0; });
EM_JS(int, zf_started, (), { return Module.zfStarted ? 1 : 0; });
// The page watches a record (web/watch.js wrote it to this file) instead of playing.
EM_JS(int, zf_watch_file, (char* out, int size), {
  if (!Module.zfWatching) return 0;
  stringToUTF8(Module.zfWatchFile(), out, size);
  return 1;
});
EM_JS(void, zf_mount_files, (), { Module.zfMountFiles(); });
// The page's address may ask for the computer player: ?computer=1|2|both&level=easy|hard.
EM_JS(void, zf_query, (const char* name, char* out, int size), {
  const value = new URLSearchParams(window.location.search).get(UTF8ToString(name)) || "";
  stringToUTF8(value, out, size);
});
EM_JS(void, zf_ended, (int status), { Module.zfEnded(status); });
// How many games' records the page keeps (its setting, ?keep-records=N, or 10).
EM_JS(int, zf_keep_records, (), { return Module.zfKeepRecords ? Module.zfKeepRecords() : -1; });
// The page opened as "index.html?tutorial" starts with the tutorial, as --tutorial does.
EM_JS(int, zf_tutorial_first, (),
      { return new URLSearchParams(location.search).has('tutorial') ? 1 : 0; });

}  // namespace

int main() {
  zf_mount_files();
  while (!zf_files_ready() || !zf_started()) {
    emscripten_sleep(20);
  }
  if (char file[64] = {}; zf_watch_file(file, sizeof file) != 0) {
    const int status = zf::watchOnPage(file);
    zf_ended(status);
    return status;
  }
  if (zf::pageAsksToWatchNetworkGame()) {
    const int status = zf::watchNetworkGameOnPage();
    zf_ended(status);
    return status;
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
  if (const int keep = zf_keep_records(); keep >= 0) {
    options.keepRecords = keep;
  }
  std::shared_ptr<zf::net::LockstepSource> net;
  if (zf::pageAsksForNetworkGame() && !(net = zf::startPageNetworkGame(options))) {
    return 1;  // the page shows why
  }
  zf::RunSources run = zf::wireSources(options, zf::Seating::kSwitchable, net);
  zf::WebHost host;
  if (run.seats) {
    host.seat(run.seats);
  }
  for (const auto& source : run.inOrder()) {
    host.keys().add(source);
  }
  // The page is mostly closed rather than ended: its record is written as the game goes and
  // whenever the tab goes out of sight.
  const auto kept = zf::KeptRunRecord::start(options, host.gameFolder(), true, host.keys(),
                                             [&host] { host.fileWritten(); });
  if (kept) {
    host.onHidden([k = kept.get()] { k->write(); });
    run.watchers.push_back(kept.get());  // shown every game of the run
  }
  const zf::RunResult result = zf::runPageGame(host, run, options, zf_tutorial_first() == 1);
  zf_ended(result.exitStatus);
  return result.exitStatus;
}
