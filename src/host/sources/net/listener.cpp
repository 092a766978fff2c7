// The host's listening socket: every address of both families by default, or the one
// address the player names with --listen.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "host/sources/net/connection.h"

namespace zf::net {
namespace {

// Opens the host's listening socket and hands over the machines that connect to it. Listener::open
// binds through one of two helpers, then listens and makes the socket non-blocking; accept waits
// in takeSocket and wraps the descriptor it gets in a Connection. System failures become
// ConnectionError with the text of errno, which must therefore be read before another call can
// change it.
std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// Tries one IPv6 socket that takes IPv4 as well, and falls back to plain IPv4 when that socket
// cannot be made or bound. Only a failure of the fallback is reported. The caller owns the
// descriptor returned.
int bindEveryAddress(std::uint16_t port) {
  int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0) {
    const int zero = 0;
    // One socket for both families: IPv4 peers arrive as mapped addresses.
    ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &zero, sizeof zero);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in6 addr{};
    addr.sin6_family = AF_INET6;
    addr.sin6_addr = in6addr_any;
    addr.sin6_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      return fd;
    }
    ::close(fd);
  }
  fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    throw ConnectionError(systemError("opening a socket"));
  }
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  addr.sin_port = htons(port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    // The text is made before the socket is closed, since close may overwrite errno.
    const std::string why = systemError("listening on port " + std::to_string(port));
    ::close(fd);
    throw ConnectionError(why);
  }
  return fd;
}

// Binds only the first result for a numeric address: AI_NUMERICHOST rules out host names, so no
// name lookup can hold up the start. An IPv6 address is bound for IPv6 alone, unlike the socket
// for every address.
int bindOneAddress(const std::string& address, std::uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (::getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
    throw ConnectionError("'" + address + "' is no address of this machine to listen on");
  }
  // Frees the address list on every way out, the throws below included.
  const auto freeFound = std::unique_ptr<addrinfo, void (*)(addrinfo*)>(found, ::freeaddrinfo);
  const int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    throw ConnectionError(systemError("opening a socket"));
  }
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (found->ai_family == AF_INET6) {
    ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
  }
  if (::bind(fd, found->ai_addr, found->ai_addrlen) != 0) {
    const std::string why = systemError("listening on " + address + " port " + service);
    ::close(fd);
    throw ConnectionError(why);
  }
  return fd;
}

// The numeric address without its port; empty for a family other than the two. An IPv4 peer that
// came through the shared IPv6 socket is written in its mapped form.
std::string addressText(const sockaddr_storage& from) {
  char text[INET6_ADDRSTRLEN] = {};
  if (from.ss_family == AF_INET6) {
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&from);
    ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
  } else if (from.ss_family == AF_INET) {
    const auto* a = reinterpret_cast<const sockaddr_in*>(&from);
    ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
  }
  return text;
}

}  // namespace

Listener Listener::open(const std::optional<std::string>& address, std::uint16_t port) {
  // The listener owns the descriptor from here on, so a throw below closes it through the
  // destructor.
  Listener listener(address ? bindOneAddress(*address, port) : bindEveryAddress(port));
  // A few joiners may knock at once; the host shakes hands with a few of them at a time.
  if (::listen(listener.fd_, 8) != 0) {
    throw ConnectionError(systemError("listening on port " + std::to_string(port)));
  }
  // Without O_NONBLOCK, a peer that leaves between poll and accept4 could make accept4 block past
  // the caller's wait.
  const int flags = ::fcntl(listener.fd_, F_GETFL, 0);
  ::fcntl(listener.fd_, F_SETFL, flags | O_NONBLOCK);
  return listener;
}

Listener::~Listener() { close(); }

void Listener::close() {
  if (fd_ >= 0) {
    ::close(fd_);
    // Marks the socket as gone, so the destructor does not close the same number again after an
    // explicit close.
    fd_ = -1;
  }
}

// Asks the socket itself, so a listener opened on port 0 reports the port the system picked.
std::uint16_t Listener::port() const {
  sockaddr_storage got{};
  socklen_t len = sizeof got;
  ::getsockname(fd_, reinterpret_cast<sockaddr*>(&got), &len);
  return got.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&got)->sin6_port)
                                   : ntohs(reinterpret_cast<sockaddr_in*>(&got)->sin_port);
}

std::optional<Connection> Listener::accept(std::chrono::milliseconds wait, std::string* from) {
  const auto fd = takeSocket(wait, from);
  if (!fd) {
    return std::nullopt;
  }
  return Connection::adopt(*fd);
}

// Waits for one peer and returns its descriptor, which the caller then owns. None means that
// nobody came in time, a signal cut the wait short or the peer left again; the listener stays
// usable and the caller may simply ask again. A negative wait counts as zero, because poll would
// take it as endless.
std::optional<int> Listener::takeSocket(std::chrono::milliseconds wait, std::string* from) {
  pollfd p{fd_, POLLIN, 0};
  const int n = ::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(0, wait.count())));
  if (n <= 0) {
    if (n < 0 && errno != EINTR) {
      throw ConnectionError(systemError("waiting for a joining machine"));
    }
    return std::nullopt;
  }
  sockaddr_storage peer{};
  socklen_t len = sizeof peer;
  const int fd = ::accept4(fd_, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
  if (fd < 0) {
    // These concern a single attempt, not the listening socket, so they count as nobody having
    // come.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) {
      return std::nullopt;
    }
    throw ConnectionError(systemError("taking the joining machine"));
  }
  if (from) {
    *from = addressText(peer);
  }
  return fd;
}

}  // namespace zf::net
