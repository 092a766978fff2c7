// Watching a network game on the page (?watch-net=HOST:PORT with the join code): the page is
// a watcher of a native host's game, as `zimbro --watch HOST:PORT --code CODE` is, through the
// same handshake, the same watcher's source and the same live follow, over the browser's
// WebSocket. It catches up unseen, then plays along a few polls behind; it never types.
#pragma once

namespace zf {

// Whether the page's address asks to watch a network game.
bool pageAsksToWatchNetworkGame();

// Watches it until the host's game ends or the watch fails; returns the run's exit status, or
// 1 after a refusal or a failure (the page shows why, as it shows a network game's refusal).
int watchNetworkGameOnPage();

}  // namespace zf
