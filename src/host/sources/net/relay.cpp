// The relay's one loop: our listener takes connections and hands them to one libwebsockets
// context, whose callback the rooms (relay_rooms.h) answer; every twentieth of a second new
// connections are taken and the rooms' times checked.
// A build without libsodium and libwebsockets (the browser's, or a headless build for
// another processor): net_unavailable.cpp says so instead.
#if !defined(__EMSCRIPTEN__) && !defined(ZIMBRO_WITHOUT_NET)
#include "host/sources/net/relay.h"

#include <libwebsockets.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>

#include "host/sources/net/connection.h"
#include "host/sources/net/relay_rooms.h"
#include "host/sources/net/relay_times.h"
#include "host/sources/net/relay_watchers.h"
#include "host/sources/net/ws_socket.h"

namespace zf::net {
namespace {

using Clock = std::chrono::steady_clock;
using relay::Relay;

int relayCallback(lws* wsi, lws_callback_reasons reason, void*, void* in, std::size_t len) {
  lws_context* context = lws_get_context(wsi);
  auto* relay = context ? static_cast<Relay*>(lws_context_user(context)) : nullptr;
  return relay ? relay->callback(wsi, reason, in, len) : 0;
}

const lws_protocols kRelayProtocols[] = {
    {kWsProtocol, relayCallback, 0, 64 * 1024, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

std::atomic<bool> relayStop{false};

}  // namespace

int relayProgram(const std::optional<std::string>& listen, std::uint16_t port) {
  RelayOptions options;
  options.listen = listen;
  options.port = port;
  options.listening = [](std::uint16_t p) {
    std::cerr << "zimbro: relay listening on port " << p << std::endl;
  };
  options.notice = [](const std::string& text) { std::cerr << "zimbro: relay: " << text << "\n"; };
  std::signal(SIGINT, [](int) { relayStop = true; });
  std::signal(SIGTERM, [](int) { relayStop = true; });
  try {
    runRelay(options, relayStop);
  } catch (const ConnectionError& e) {
    std::cerr << "zimbro: no relay: " << e.what() << "\n";
    return 1;
  }
  std::cerr << "zimbro: relay stopped\n";
  return 0;
}

void runRelay(const RelayOptions& options, const std::atomic<bool>& stop, RelayStats* stats) {
  Listener listener = Listener::open(options.listen, options.port);
  Relay relay(options);
  lws_set_log_level(0, nullptr);
  lws_context_creation_info info;
  std::memset(&info, 0, sizeof info);
  info.port = CONTEXT_PORT_NO_LISTEN;
  info.protocols = kRelayProtocols;
  info.user = &relay;
  info.fd_limit_per_thread = static_cast<unsigned>(options.maxConnections + 64);
  info.gid = static_cast<gid_t>(-1);
  info.uid = static_cast<uid_t>(-1);
  lws_context* context = lws_create_context(&info);
  if (!context) {
    throw ConnectionError("the WebSocket library cannot start");
  }
  const auto destroy =
      std::unique_ptr<lws_context, void (*)(lws_context*)>(context, lws_context_destroy);
  lws_vhost* vhost = lws_get_vhost_by_name(context, "default");
  if (options.listening) {
    options.listening(listener.port());
  }
  WaitTimer timer;
  auto lastLook = Clock::now() - std::chrono::seconds(1);
  while (!stop) {
    // New connections and the rooms' times are looked at every twentieth of a second; what
    // comes on the connections already open wakes the service at once.
    if (Clock::now() - lastLook >= std::chrono::milliseconds(50)) {
      lastLook = Clock::now();
      std::string from;
      while (auto fd = listener.takeSocket(std::chrono::milliseconds(0), &from)) {
        const int one = 1;
        ::setsockopt(*fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        relay.taken(*fd, from);
        if (!lws_adopt_socket_vhost(vhost, *fd)) {
          ::close(*fd);
        }
      }
      relay.checkTimes();
    }
    timer.schedule(context, 50 * 1000);
    lws_service(context, 0);
    timer.cancel();
  }
  if (stats) {
    *stats = relay.stats();
  }
}

}  // namespace zf::net

#endif
