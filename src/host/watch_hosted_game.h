// Watching a game as it is played on a hosting machine (`--watch HOST:PORT --code CODE`): the
// game so far in no time, then each poll as the host settles it, in the window or headless.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "frame/game.h"
#include "host/headless/headless_host.h"
#include "host/options.h"
#include "host/sources/net/net_watch.h"

namespace zf {

// Shows the watched game in a window: the source of the host's keys and the notice it calls
// while it waits for them; returns the program's exit status.
using HostedGameWindow = std::function<int(const std::shared_ptr<net::NetWatchSource>& source,
                                           const std::shared_ptr<std::function<void()>>& waiting)>;

// Connects to the hosted game of `o.watchGame` with `o.code` and plays it: through `window`
// unless `o.headless` (a build without a window passes none and refuses), or on the headless
// host with `outputs` written at its end. Says how many week ends were watched, each the same
// as the host's; returns the program's exit status.
int watchHostedGame(const Options& o, const std::filesystem::path& gameFolder,
                    const std::filesystem::path& programFolder, const HostedGameWindow& window,
                    const std::function<void(HeadlessHost&, const Game&)>& outputs);

}  // namespace zf
