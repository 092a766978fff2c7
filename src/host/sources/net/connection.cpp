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

void Connection::prepare() { makeNonBlocking(fd_); }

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
