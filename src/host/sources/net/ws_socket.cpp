// libwebsockets under the network game: one context per connection, its callback filling
// the connection's inbox and emptying its outbox, every wait bounded by a timer of the
// context's own.
// A build without libsodium and libwebsockets (the browser's, or a headless build for
// another processor): net_unavailable.cpp says so instead.
#if !defined(__EMSCRIPTEN__) && !defined(ZIMBRO_WITHOUT_NET)
#include "host/sources/net/ws_socket.h"

#include <cstring>
#include <mutex>

namespace zf::net {
namespace {

// Beyond this many received bytes not yet taken, reading pauses until the game takes them.
constexpr std::size_t kInboxPause = 256 * 1024;

Connection::Socket& socketOf(lws* wsi) {
  return *static_cast<Connection::Socket*>(lws_context_user(lws_get_context(wsi)));
}

void writeNext(Connection::Socket& s, lws* wsi) {
  if (s.closing) {
    lws_close_reason(wsi, LWS_CLOSE_STATUS_NORMAL, nullptr, 0);
    s.outbox.clear();
    s.outboxBytes = 0;
    return;
  }
  if (s.outbox.empty()) {
    return;
  }
  // What waits goes as one message: the other side reads a stream of bytes.
  while (s.outbox.size() > 1 && s.outbox.front().size() < 64 * 1024) {
    std::string second = std::move(s.outbox[1]);
    s.outbox.erase(s.outbox.begin() + 1);
    s.outbox.front().append(second, LWS_PRE, std::string::npos);
  }
  std::string& front = s.outbox.front();
  const std::size_t length = front.size() - LWS_PRE;
  const int n = lws_write(wsi, reinterpret_cast<unsigned char*>(front.data()) + LWS_PRE, length,
                          LWS_WRITE_BINARY);
  if (n < 0) {
    s.ended = true;
    s.why = "sending to the other machine failed";
    return;
  }
  s.outboxBytes -= length;
  s.outbox.pop_front();
  if (!s.outbox.empty()) {
    lws_callback_on_writable(wsi);
  }
}

int callback(lws* wsi, lws_callback_reasons reason, void*, void* in, size_t len) {
  lws_context* context = lws_get_context(wsi);
  if (!context || !lws_context_user(context)) {
    return 0;
  }
  Connection::Socket& s = socketOf(wsi);
  switch (reason) {
    case LWS_CALLBACK_CLIENT_ESTABLISHED:
    case LWS_CALLBACK_ESTABLISHED:
      s.wsi = wsi;
      s.established = true;
      if (!s.outbox.empty() || s.closing) {
        lws_callback_on_writable(wsi);
      }
      return 0;
    case LWS_CALLBACK_CLIENT_RECEIVE:
    case LWS_CALLBACK_RECEIVE:
      if (!lws_frame_is_binary(wsi)) {
        s.ended = true;
        s.why = "the other machine sent a text frame, not the game's binary messages";
        return -1;
      }
      s.inbox.append(static_cast<const char*>(in), len);
      if (s.inbox.size() > kInboxPause && !s.rxPaused) {
        s.rxPaused = true;
        lws_rx_flow_control(wsi, 0);
      }
      return 0;
    case LWS_CALLBACK_CLIENT_WRITEABLE:
    case LWS_CALLBACK_SERVER_WRITEABLE:
      writeNext(s, wsi);
      return s.closing || s.ended ? -1 : 0;
    case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
      s.ended = true;
      s.why =
          in ? std::string(static_cast<const char*>(in), strnlen(static_cast<const char*>(in), 200))
             : "no answer";
      s.wsi = nullptr;
      return 0;
    case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE:
      s.peerClosed = true;
      return 0;
    case LWS_CALLBACK_CLOSED:
    case LWS_CALLBACK_CLIENT_CLOSED:
      s.ended = true;
      if (s.why.empty()) {
        s.why = "the other machine closed the connection";
      }
      s.peerClosed = true;
      return 0;
    case LWS_CALLBACK_WSI_DESTROY:
      if (s.wsi == wsi) {
        s.wsi = nullptr;
      }
      if (!s.established) {
        // A stranger that never opened a WebSocket (a port scan, a plain web request).
        s.ended = true;
        if (s.why.empty()) {
          s.why = "the other machine opened no WebSocket";
        }
      }
      return 0;
    case LWS_CALLBACK_HTTP:
      // Only the game's WebSocket is served here: a plain request is refused.
      return -1;
    default:
      return 0;
  }
}

const lws_protocols kProtocols[] = {
    {kWsProtocol, callback, 0, 64 * 1024, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

lws_context* newContext(Connection::Socket* owner) {
  static std::once_flag quiet;
  // The library's own log lines would reach the player's terminal; the game says what went
  // wrong in its own words.
  std::call_once(quiet, [] { lws_set_log_level(0, nullptr); });
  lws_context_creation_info info;
  std::memset(&info, 0, sizeof info);
  info.port = CONTEXT_PORT_NO_LISTEN;
  info.protocols = kProtocols;
  info.user = owner;
  info.fd_limit_per_thread = 8;  // the socket and the context's own wake-up pipe
  info.gid = static_cast<gid_t>(-1);
  info.uid = static_cast<uid_t>(-1);
  lws_context* context = lws_create_context(&info);
  if (!context) {
    throw ConnectionError("the WebSocket library cannot start");
  }
  return context;
}

void endWait(lws_sorted_usec_list_t* sul) {
  lws_cancel_service(reinterpret_cast<WaitTimer*>(sul)->context);
}

}  // namespace

void WaitTimer::schedule(lws_context* c, long long us) {
  context = c;
  lws_sul_schedule(c, 0, &sul, endWait, std::max<lws_usec_t>(1, us));
}

std::unique_ptr<Connection::Socket> Connection::Socket::client(const PeerAddress& address) {
  auto s = std::make_unique<Socket>();
  s->context = newContext(s.get());
  const std::string hostHeader =
      address.host.find(':') != std::string::npos ? "[" + address.host + "]" : address.host;
  lws_client_connect_info info;
  std::memset(&info, 0, sizeof info);
  info.context = s->context;
  info.address = address.host.c_str();
  info.port = address.port;
  info.path = kWsPath;
  info.host = hostHeader.c_str();
  info.origin = hostHeader.c_str();
  info.protocol = kWsProtocol;
  info.ietf_version_or_minus_one = -1;
  info.pwsi = &s->wsi;
  if (!lws_client_connect_via_info(&info)) {
    s->ended = true;
    if (s->why.empty()) {
      s->why = "no connection could be started";
    }
  }
  return s;
}

std::unique_ptr<Connection::Socket> Connection::Socket::server(int fd) {
  auto s = std::make_unique<Socket>();
  s->context = newContext(s.get());
  lws_vhost* vhost = lws_get_vhost_by_name(s->context, "default");
  if (!vhost || !lws_adopt_socket_vhost(vhost, fd)) {
    s->ended = true;
    s->why = "the joining machine's connection could not be taken";
  }
  return s;
}

Connection::Socket::~Socket() {
  if (context) {
    lws_context* c = context;
    context = nullptr;
    lws_context_destroy(c);
  }
}

void Connection::Socket::serviceNow() {
  if (context) {
    lws_service(context, -1);
  }
}

void Connection::Socket::serviceOnce(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
  if (left.count() <= 0) {
    serviceNow();
    return;
  }
  timer.schedule(context, left.count());
  lws_service(context, 0);
  timer.cancel();
}

void Connection::Socket::queue(std::string_view bytes) {
  std::string message(LWS_PRE, '\0');
  message.append(bytes);
  outbox.push_back(std::move(message));
  outboxBytes += bytes.size();
  if (established && wsi) {
    lws_callback_on_writable(wsi);
  }
}

bool Connection::Socket::queued() const {
  return !outbox.empty() || (wsi && established && lws_partial_buffered(wsi));
}

}  // namespace zf::net

#endif
