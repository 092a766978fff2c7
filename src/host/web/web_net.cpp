// The page's network game through the address's parameters and the page's net.js.
#include "host/web/web_net.h"

#include <emscripten.h>

#include <fstream>
#include <iostream>
#include <string>

#include "frame/state_json.h"

#include "host/sources/net/net_host.h"
#include "host/sources/net/net_play.h"
#include "host/sources/record_header.h"

namespace zf {
namespace {

EM_JS(void, zf_net_param, (const char* name, char* out, int size), {
  const value = new URLSearchParams(window.location.search).get(UTF8ToString(name)) || "";
  stringToUTF8(value, out, size);
});
// The join code the page's address gave (web/net.js takes it off the address).
EM_JS(void, zf_net_code, (char* out, int size),
      { stringToUTF8(Module.zfNetCode || "", out, size); });
// What the network game tells the player, shown on the page (web/net.js).
EM_JS(void, zf_net_notice, (const char* text), {
  if (Module.zfNetNotice) Module.zfNetNotice(UTF8ToString(text));
});
EM_JS(void, zf_net_stalled, (int waiting), {
  if (Module.zfNetStalled) Module.zfNetStalled(waiting);
});
EM_JS(void, zf_net_refused, (const char* text), {
  if (Module.zfNetRefused) Module.zfNetRefused(UTF8ToString(text));
});

}  // namespace

std::string pageParam(const char* name) {
  char value[256] = {};
  zf_net_param(name, value, sizeof value);
  return value;
}

std::string pageJoinCode() {
  char given[64] = {};
  zf_net_code(given, sizeof given);
  return given;
}

void tellPage(const std::string& text) {
  std::cout << "zimbro: " << text << "\n";
  zf_net_notice(text.c_str());
}

void tellPageRefusal(const std::string& why) {
  std::cout << "zimbro: no network game: " << why << "\n";
  zf_net_refused(why.c_str());
}

bool pageAsksForNetworkGame() {
  return !pageParam("join").empty() || !pageParam("host-via").empty();
}

std::shared_ptr<net::LockstepSource> startPageNetworkGame(Options& options) {
  net::NetPlayOptions n;
  const std::string join = pageParam("join");
  const std::string via = pageParam("host-via");
  const std::string code = pageJoinCode();
  if (!join.empty()) {
    n.join = join;
    options.join = join;
  } else {
    n.hostPort = 0;  // a page cannot listen: it hosts through the relay alone
    n.via = via;
    options.hostPort = 0;
    options.via = via;
  }
  if (!code.empty()) {
    n.code = code;
    options.code = code;
  }
  n.gameFolder = "/data";
  n.notice = tellPage;
  n.stalled = [](bool waiting) { zf_net_stalled(waiting ? 1 : 0); };
  options.computer1 = false;  // the computer takes no company of a network game by choice
  options.computer2 = false;
  try {
    return net::startNetworkGame(std::move(n));
  } catch (const std::exception& e) {
    tellPageRefusal(e.what());
    return nullptr;
  }
}

RunResult runPageGame(WebHost& host, const RunSources& run, const Options& options, bool tutorial) {
  const auto onEnd = [&host](const Game&) { host.presentNow(); };
  const auto onStart = [&run](const Game& game) { run.watch(game); };
  if (!run.net) {
    return runGame(host, onEnd, onStart, run.start(tutorial));
  }
  // The game's last state beside its record: the record replayed by the native game ends in
  // this state (the page's test compares the two).
  const auto onNetEnd = [&host](const Game& game) {
    host.presentNow();
    std::ofstream(kPageState, std::ios::binary) << stateJson(game.s);
  };
  // The person's keys go to the lockstep, which puts them in both games at the same poll.
  host.capture([source = run.net.get()](Keystroke key) { source->typed(key); });
  host.keys().recordTo(kPageRecord, recordHeader(options, "/data"));
  net::NetHost netHost(host, *run.net);
  const RunResult result = runGame(netHost, onNetEnd, onStart, run.start(false));
  run.net->finish("its game has ended");
  return result;
}

}  // namespace zf
