// The delaying proxy: one thread accepts and then, for each way, reads what comes, gives each
// piece its time of arrival, and sends it when that time has come.
#include "support/delay_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <random>
#include <stdexcept>
#include <string>

namespace zf::test {
namespace {

using Clock = std::chrono::steady_clock;

// Relays bytes between one client and a local target port, holding each piece until its due time.
// The constructor opens the listener and starts a thread in serve, which keeps both connections
// and their queues to itself; the atomic stop and finished flags are how it and the owner signal
// each other. Each turn of serve sends what is due, passes on an ended stream, then waits in poll
// and queues what arrives. The destructor raises the stop flag and joins the thread.
struct Piece {
  Clock::time_point due;
  std::string bytes;
};

// One way of the connection.
struct Way {
  int from = -1;
  int to = -1;
  bool readDone = false;
  bool closed = false;
  std::deque<Piece> queue;
  Clock::time_point lastDue{};
  long long passed = 0;  // bytes read so far
  bool flipped = false;
};

// Returns a connected descriptor that the caller must close, or -1. A failed socket call ends in
// -1 too, since connect refuses a descriptor of -1.
int connectLoopback(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

}  // namespace

DelayProxy::DelayProxy(std::uint16_t targetPort, ProxyOptions options)
    : targetPort_(targetPort), options_(options) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free one; getsockname below reads it back.
  a.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(listener_, 1) != 0) {
    throw std::runtime_error("the proxy cannot listen");
  }
  socklen_t len = sizeof a;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  // Started last, because serve uses the listener from its first step.
  thread_ = std::thread([this] { serve(); });
}

DelayProxy::~DelayProxy() {
  // The waits in serve last at most about 20 ms, so the flag is soon seen. The join comes before
  // the close, or the thread could still be polling a closed listener.
  stop_ = true;
  thread_.join();
  ::close(listener_);
}

void DelayProxy::serve() {
  int client = -1;
  while (!stop_ && client < 0) {
    pollfd p{listener_, POLLIN, 0};
    if (::poll(&p, 1, 20) > 0) {
      client = ::accept(listener_, nullptr, nullptr);
    }
  }
  if (client < 0) {
    return;
  }
  const int one = 1;
  ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  const int server = connectLoopback(targetPort_);
  if (server < 0) {
    ::close(client);
    finished_ = true;
    return;
  }
  std::mt19937 random(options_.seed);
  Way ways[2];
  ways[0].from = client;
  ways[0].to = server;
  ways[1].from = server;
  ways[1].to = client;
  const auto connected = Clock::now();
  while (!stop_ && !(ways[0].closed && ways[1].closed)) {
    const auto now = Clock::now();
    int waitMs = 20;
    for (Way& w : ways) {
      while (!w.queue.empty() && w.queue.front().due <= now) {
        const std::string& b = w.queue.front().bytes;
        ::send(w.to, b.data(), b.size(), MSG_NOSIGNAL);
        w.queue.pop_front();
      }
      // The end of the stream is passed on only once the queue is empty, or delayed bytes would be
      // cut off; the other way keeps running.
      if (w.readDone && w.queue.empty() && !w.closed) {
        ::shutdown(w.to, SHUT_WR);
        w.closed = true;
      }
      if (!w.queue.empty()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(w.queue.front().due - now);
        waitMs = std::min(waitMs, static_cast<int>(std::max<std::int64_t>(0, left.count())));
      }
    }
    // poll ignores a descriptor of -1, so a way that has ended does not wake the loop again and
    // again.
    pollfd p[2] = {{ways[0].readDone ? -1 : client, POLLIN, 0},
                   {ways[1].readDone ? -1 : server, POLLIN, 0}};
    ::poll(p, 2, waitMs);
    for (int i = 0; i < 2; ++i) {
      if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) {
        continue;
      }
      Way& w = ways[i];
      char chunk[4096];
      const ssize_t n = ::recv(w.from, chunk, sizeof chunk, 0);
      if (n <= 0) {
        w.readDone = true;
        continue;
      }
      // The first read that reaches past the chosen offset is hit: with 100 chosen, 90 passed and
      // 20 read, byte 109 changes, once only.
      if (i == 1 && options_.flipHostByte >= 0 && w.passed + n > options_.flipHostByte &&
          !w.flipped) {
        chunk[n - 1] = static_cast<char>(chunk[n - 1] ^ 1);
        w.flipped = true;
      }
      w.passed += n;
      std::size_t at = 0;
      while (at < static_cast<std::size_t>(n)) {
        std::size_t size = static_cast<std::size_t>(n) - at;
        if (options_.maxPiece > 0) {
          // With maxPiece 5 the remainder 0-4 gives 1-5 bytes, never an empty piece, so the loop
          // always advances.
          size = std::min<std::size_t>(size, 1 + random() % options_.maxPiece);
        }
        const int jitter =
            options_.jitterMs > 0 ? static_cast<int>(random() % (options_.jitterMs + 1)) : 0;
        const bool later =
            options_.laterAfterMs > 0 &&
            Clock::now() - connected >= std::chrono::milliseconds(options_.laterAfterMs);
        const int delay = later ? options_.laterDelayMs : options_.delayMs;
        auto due = Clock::now() + std::chrono::milliseconds(delay + jitter);
        // A piece drawn for 105 ms after one due at 120 waits until 120. Due times in the queue
        // therefore never fall, and checking only the front is enough.
        due = std::max(due, w.lastDue);  // a stream keeps its order
        w.lastDue = due;
        w.queue.push_back({due, std::string(chunk + at, size)});
        at += size;
      }
    }
  }
  ::close(client);
  ::close(server);
  finished_ = true;
}

}  // namespace zf::test
