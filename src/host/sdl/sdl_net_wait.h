// The window of a network game before its connection.
#pragma once

#include <memory>

#include "host/sdl/sdl_host.h"
#include "host/sources/net/net_play.h"

namespace zf {

// A network game's window opens before the connection: while the host waits for its joiner
// the window shows the join code and the exact command to join, on a page of its own and in
// its title, and it answers the window's events throughout. Closing the window ends the wait
// (HostEndsRun); a game that cannot start throws as startNetworkGame does.
std::shared_ptr<net::LockstepSource> connectInWindow(SdlHost& window, net::NetPlayOptions n);

}  // namespace zf
