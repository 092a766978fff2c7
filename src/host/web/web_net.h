// The page's network game: joining a native host or a relay (?join=HOST:PORT&code=CODE), or
// hosting through a relay (?host-via=RELAY:PORT), with the same handshake, seals and lockstep
// as the native programs, over the browser's WebSocket.
#pragma once

#include <memory>
#include <string>

#include "host/options.h"
#include "host/run_game.h"
#include "host/run_sources.h"
#include "host/web/web_host.h"

namespace zf {

namespace net {
class LockstepSource;
}

// Where the page keeps the record of its network game (the page offers it for download).
inline constexpr const char* kPageRecord = "/record.keys";
// And its last state, as the native game's --state writes it.
inline constexpr const char* kPageState = "/state.json";

// The page's address's parameter `name` ("" without it), and the join code it gave.
std::string pageParam(const char* name);
std::string pageJoinCode();
// What the network game tells the person, and why there is none, shown on the page.
void tellPage(const std::string& text);
void tellPageRefusal(const std::string& why);

// Whether the page's address asks for a network game.
bool pageAsksForNetworkGame();

// Connects and shakes hands as the address asks, telling the page how it goes (the join code
// and the command to join while it hosts); sets `options` as a command line that plays it
// would. None after a refusal ("wrong code", nobody there), which the page then shows.
std::shared_ptr<net::LockstepSource> startPageNetworkGame(Options& options);

// Runs the game of `run` on the page: a network game through its lockstep (the person's keys
// go to it, the page records every poll's key), any other game as it is.
RunResult runPageGame(WebHost& host, const RunSources& run, const Options& options, bool tutorial);

}  // namespace zf
