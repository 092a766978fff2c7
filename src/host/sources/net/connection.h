// One connection to the other machine (IPv4 or IPv6): a WebSocket (RFC 6455) over TCP,
// through libwebsockets, so that a browser's page can be the other machine too. Each send is
// one binary message; what arrives is the messages' bytes in order. Never blocks for longer
// than a wait it is given.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zf::net {

inline constexpr std::uint16_t kDefaultPort = 27090;
inline constexpr std::uint16_t kDefaultRelayPort = 27091;

// The connection could not be made, or broke: the message says why, for a person.
class ConnectionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws ConnectionError in a build without the network game's libraries (the browser's, a
// headless build for another processor), before anything listens or connects.
void requireNetwork();

// "HOST", "HOST:PORT", "[V6]:PORT" or a bare IPv6 address; the default port when none.
struct PeerAddress {
  std::string host;
  std::uint16_t port = kDefaultPort;
};
// Throws ConnectionError for an empty host or a port that is no number 1..65535.
PeerAddress parsePeerAddress(std::string_view text, std::uint16_t defaultPort = kDefaultPort);

class Connection {
 public:
  Connection();
  ~Connection();
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Listens on `port` of every address (IPv6 and IPv4) and takes the first peer to connect
  // within `wait`; `bound` hears the port actually listened on (port 0 picks a free one).
  // For the tests: a game's host listens with a Listener and takes joiners until one holds.
  static Connection acceptOne(std::uint16_t port, std::chrono::milliseconds wait,
                              void (*bound)(std::uint16_t, void*) = nullptr,
                              void* boundContext = nullptr);
  // Connects to the first address of `host` that answers within `wait`. Setting `stop`
  // (a window closed while it connects) ends the attempt with a ConnectionError.
  static Connection connectTo(const PeerAddress& address, std::chrono::milliseconds wait,
                              const std::atomic<bool>* stop = nullptr);

  bool open() const;
  void close();

  // Sends the bytes as one binary message, at once as far as the socket takes them, queuing
  // the rest. A connection that broke throws.
  void send(std::string_view bytes);
  // Sends queued bytes, waiting at most `wait` for the socket to take them all; false when
  // some are still queued.
  bool flush(std::chrono::milliseconds wait);
  bool hasQueued() const;
  // The system holds at most about `bytes` sent and not yet taken by the peer: beyond them
  // they stay queued here, so hasQueued tells a peer that has stopped reading.
  void limitSendBuffer(int bytes);
  // The system takes in at most about `bytes` of the peer's not yet read here.
  void limitReceiveBuffer(int bytes);
  // Waits at most `wait` for bytes; appends what came. False once the peer has closed the
  // connection; throws ConnectionError when it broke.
  bool receive(std::string& into, std::chrono::milliseconds wait);

  struct Socket;

 private:
  friend class Listener;
  // A TCP connection a listener took: the WebSocket's opening handshake follows as the
  // connection is first used.
  static Connection adopt(int fd);
  explicit Connection(std::unique_ptr<Socket> socket);
  std::unique_ptr<Socket> socket_;
};

// A listening socket: one address, or every one, and a port.
class Listener {
 public:
  // Listens on `port` (0: any free one) of `address`, a numeric IPv4 or IPv6 address, or of
  // every address of both families when there is none. Throws ConnectionError.
  static Listener open(const std::optional<std::string>& address, std::uint16_t port);
  ~Listener();
  Listener(Listener&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Listener& operator=(Listener&&) = delete;
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  std::uint16_t port() const;
  // The next peer to connect within `wait`, none at its end; `from` hears its address
  // (without the port).
  std::optional<Connection> accept(std::chrono::milliseconds wait, std::string* from = nullptr);
  // The same, as the plain socket (for the relay, which serves every connection in one loop).
  std::optional<int> takeSocket(std::chrono::milliseconds wait, std::string* from = nullptr);
  void close();

 private:
  explicit Listener(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace zf::net
