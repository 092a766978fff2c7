// A Connection's calls over its WebSocket: connecting, sending whole messages, waiting for
// bytes, closing in order.
// A build without libsodium and libwebsockets (the browser's, or a headless build for
// another processor): net_unavailable.cpp says so instead.
#if !defined(__EMSCRIPTEN__) && !defined(ZIMBRO_WITHOUT_NET)
#include "host/sources/net/connection.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "host/sources/net/ws_socket.h"

namespace zf::net {
namespace {

using Clock = std::chrono::steady_clock;

// A game sends a few kilobytes a second: a queue this long means the other machine has
// stopped reading.
constexpr std::size_t kMaxQueued = 8 * 1024 * 1024;

}  // namespace

void requireNetwork() {}

Connection::Connection() = default;
Connection::Connection(std::unique_ptr<Socket> socket) : socket_(std::move(socket)) {}
Connection::~Connection() { close(); }
Connection::Connection(Connection&& other) noexcept = default;
Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    close();
    socket_ = std::move(other.socket_);
  }
  return *this;
}

bool Connection::open() const { return socket_ != nullptr; }

void Connection::close() {
  if (!socket_) {
    return;
  }
  Socket& s = *socket_;
  if (s.established && !s.ended && s.wsi) {
    // The closing frame goes after what is queued; the other side hears an orderly end. Its
    // answer is waited for (a second at most, for a peer that is gone): a socket closed with
    // bytes of the peer unread is reset, and the peer's system then drops what it has not
    // read yet, a refusal's reason among it.
    s.closing = true;
    lws_callback_on_writable(s.wsi);
    s.serviceUntil(Clock::now() + std::chrono::milliseconds(1000),
                   [&s] { return s.wsi == nullptr; });
  }
  socket_.reset();
}

Connection Connection::adopt(int fd) {
  const int one = 1;
  // Keys are a few bytes each and must not wait for more to gather.
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  auto socket = Socket::server(fd);
  if (socket->broken()) {
    ::close(fd);
  }
  return Connection(std::move(socket));
}

Connection Connection::acceptOne(std::uint16_t port, std::chrono::milliseconds wait,
                                 void (*bound)(std::uint16_t, void*), void* boundContext) {
  Listener listener = Listener::open(std::nullopt, port);
  if (bound) {
    bound(listener.port(), boundContext);
  }
  const auto deadline = Clock::now() + wait;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      throw ConnectionError("no one joined within " + std::to_string(wait.count() / 1000) +
                            " seconds");
    }
    if (auto c = listener.accept(left)) {
      return std::move(*c);
    }
  }
}

Connection Connection::connectTo(const PeerAddress& address, std::chrono::milliseconds wait,
                                 const std::atomic<bool>* stop) {
  auto socket = Socket::client(address);
  Socket& s = *socket;
  const auto stopped = [stop] { return stop && stop->load(); };
  const auto deadline = Clock::now() + wait;
  // In slices while someone may stop it: one slice waits as long as nothing happens.
  for (;;) {
    const auto slice =
        stop ? std::min(deadline, Clock::now() + std::chrono::milliseconds(50)) : deadline;
    s.serviceUntil(slice, [&s] { return s.established; });
    if (s.established || s.ended || stopped() || Clock::now() >= deadline) {
      break;
    }
  }
  if (!s.established && stopped()) {
    throw ConnectionError("the window was closed before the game began");
  }
  if (!s.established) {
    const std::string why =
        s.ended ? s.why : "no answer within " + std::to_string(wait.count() / 1000) + " seconds";
    throw ConnectionError("cannot join " + address.host + " port " + std::to_string(address.port) +
                          " (" + why + ")");
  }
  return Connection(std::move(socket));
}

void Connection::send(std::string_view bytes) {
  if (!socket_) {
    throw ConnectionError("the connection is closed");
  }
  Socket& s = *socket_;
  if (s.ended) {
    throw ConnectionError(s.why);
  }
  s.queue(bytes);
  s.serviceNow();
  if (s.outboxBytes > kMaxQueued) {
    close();
    throw ConnectionError("the other machine takes nothing this one sends");
  }
}

bool Connection::hasQueued() const { return socket_ && socket_->queued(); }

void Connection::limitSendBuffer(int bytes) {
  if (socket_ && socket_->wsi) {
    ::setsockopt(lws_get_socket_fd(socket_->wsi), SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
  }
}

void Connection::limitReceiveBuffer(int bytes) {
  if (socket_ && socket_->wsi) {
    ::setsockopt(lws_get_socket_fd(socket_->wsi), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
  }
}

bool Connection::flush(std::chrono::milliseconds wait) {
  if (!socket_) {
    return false;
  }
  Socket& s = *socket_;
  s.serviceUntil(Clock::now() + wait, [&s] { return !s.queued(); });
  return !s.queued();
}

bool Connection::receive(std::string& into, std::chrono::milliseconds wait) {
  if (!socket_) {
    return false;
  }
  Socket& s = *socket_;
  if (s.inbox.empty()) {
    s.serviceUntil(Clock::now() + wait, [&s] { return !s.inbox.empty(); });
  } else {
    s.serviceNow();
  }
  if (!s.inbox.empty()) {
    into.append(s.inbox);
    s.inbox.clear();
    if (s.rxPaused && s.wsi) {
      s.rxPaused = false;
      lws_rx_flow_control(s.wsi, 1);
    }
    return true;
  }
  if (s.ended) {
    if (s.peerClosed || s.established) {
      return false;
    }
    throw ConnectionError(s.why);
  }
  return true;
}

}  // namespace zf::net

#endif
