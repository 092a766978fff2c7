// The POSIX sockets under a network game: non-blocking, every wait a poll() with a time limit.
#include "host/sources/net/connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace zf::net {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxQueued = 8 * 1024 * 1024;

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

void makeNonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL, 0);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const int one = 1;
  // Keys are a few bytes each and must not wait for more to gather.
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Waits for `events` on fd until `deadline`; the events that came, 0 at the deadline.
int waitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(0, left.count())));
    if (n > 0) {
      return p.revents;
    }
    if (n == 0) {
      return 0;
    }
    if (errno != EINTR) {
      throw ConnectionError(systemError("waiting on the connection"));
    }
  }
}

}  // namespace

Connection::~Connection() { close(); }

Connection::Connection(Connection&& other) noexcept
    : fd_(other.fd_), outbox_(std::move(other.outbox_)) {
  other.fd_ = -1;
}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    outbox_ = std::move(other.outbox_);
    other.fd_ = -1;
  }
  return *this;
}

void Connection::close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  outbox_.clear();
}

Connection Connection::acceptOne(std::uint16_t port, std::chrono::milliseconds wait,
                                 void (*bound)(std::uint16_t, void*), void* boundContext) {
  int listener = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  bool v6 = listener >= 0;
  if (v6) {
    const int zero = 0;
    // One socket for both families: IPv4 peers arrive as mapped addresses.
    ::setsockopt(listener, IPPROTO_IPV6, IPV6_V6ONLY, &zero, sizeof zero);
  } else {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
      throw ConnectionError(systemError("opening a socket"));
    }
  }
  const auto closeListener =
      std::unique_ptr<int, void (*)(int*)>(&listener, [](int* fd) { ::close(*fd); });
  const int one = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  int result;
  if (v6) {
    sockaddr_in6 addr{};
    addr.sin6_family = AF_INET6;
    addr.sin6_addr = in6addr_any;
    addr.sin6_port = htons(port);
    result = ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  } else {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(port);
    result = ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  }
  if (result != 0 || ::listen(listener, 1) != 0) {
    throw ConnectionError(systemError("listening on port " + std::to_string(port)));
  }
  makeNonBlocking(listener);
  if (bound) {
    sockaddr_storage got{};
    socklen_t len = sizeof got;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&got), &len);
    const std::uint16_t actual = got.ss_family == AF_INET6
                                     ? ntohs(reinterpret_cast<sockaddr_in6*>(&got)->sin6_port)
                                     : ntohs(reinterpret_cast<sockaddr_in*>(&got)->sin_port);
    bound(actual, boundContext);
  }
  const auto deadline = Clock::now() + wait;
  for (;;) {
    if (waitFor(listener, POLLIN, deadline) == 0) {
      throw ConnectionError("no one joined within " + std::to_string(wait.count() / 1000) +
                            " seconds");
    }
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) {
      makeNonBlocking(fd);
      return Connection(fd);
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED) {
      throw ConnectionError(systemError("taking the joining machine"));
    }
  }
}

Connection Connection::connectTo(const PeerAddress& address, std::chrono::milliseconds wait) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(address.port);
  const int error = ::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found);
  if (error != 0) {
    throw ConnectionError("cannot find the machine '" + address.host +
                          "': " + ::gai_strerror(error));
  }
  const auto freeFound = std::unique_ptr<addrinfo, void (*)(addrinfo*)>(found, ::freeaddrinfo);
  const auto deadline = Clock::now() + wait;
  std::string why = "no address";
  for (addrinfo* a = found; a; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      why = systemError("opening a socket");
      continue;
    }
    makeNonBlocking(fd);
    Connection c(fd);
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      return c;
    }
    if (errno != EINPROGRESS) {
      why = systemError("connecting");
      continue;
    }
    if (waitFor(fd, POLLOUT, deadline) == 0) {
      why = "no answer within " + std::to_string(wait.count() / 1000) + " seconds";
      continue;
    }
    int soError = 0;
    socklen_t len = sizeof soError;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
    if (soError == 0) {
      return c;
    }
    why = std::string("connecting: ") + std::strerror(soError);
  }
  throw ConnectionError("cannot join " + address.host + " port " + port + " (" + why + ")");
}

void Connection::sendQueued() {
  while (!outbox_.empty()) {
    const ssize_t n = ::send(fd_, outbox_.data(), outbox_.size(), MSG_NOSIGNAL);
    if (n > 0) {
      outbox_.erase(0, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;
    }
    if (n < 0 && errno == EINTR) {
      continue;
    }
    throw ConnectionError(systemError("sending to the other machine"));
  }
}

void Connection::send(std::string_view bytes) {
  if (fd_ < 0) {
    throw ConnectionError("the connection is closed");
  }
  outbox_.append(bytes);
  sendQueued();
  // A peer that takes nothing while it sends keeps this side's queue growing: a game sends a
  // few kilobytes a second, so a queue this long means it has stopped reading.
  if (outbox_.size() > kMaxQueued) {
    close();
    throw ConnectionError("the other machine takes nothing this one sends");
  }
}

bool Connection::flush(std::chrono::milliseconds wait) {
  if (fd_ < 0) {
    return false;
  }
  const auto deadline = Clock::now() + wait;
  sendQueued();
  while (!outbox_.empty()) {
    if (waitFor(fd_, POLLOUT, deadline) == 0) {
      return false;
    }
    sendQueued();
  }
  return true;
}

bool Connection::receive(std::string& into, std::chrono::milliseconds wait) {
  if (fd_ < 0) {
    return false;
  }
  if (!outbox_.empty()) {
    sendQueued();
  }
  if (wait.count() > 0 && waitFor(fd_, POLLIN, Clock::now() + wait) == 0) {
    return true;
  }
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n > 0) {
      into.append(chunk, static_cast<std::size_t>(n));
      return true;
    }
    if (n == 0) {
      return false;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      return true;
    }
    if (errno != EINTR) {
      throw ConnectionError(systemError("receiving from the other machine"));
    }
  }
}

}  // namespace zf::net
