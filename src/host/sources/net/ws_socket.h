// The WebSocket under a Connection: one libwebsockets context of its own, so that each
// connection can be waited on by the thread that holds it, and the state its callbacks
// leave for the connection's calls.
#pragma once

#include <libwebsockets.h>

#include <chrono>
#include <deque>
#include <string>

#include "host/sources/net/connection.h"
#include "host/sources/net/wire_names.h"

namespace zf::net {

struct Connection::Socket {
  using Clock = std::chrono::steady_clock;

  // A client, connecting to `address`; or a server side that adopts the accepted `fd`.
  static std::unique_ptr<Socket> client(const PeerAddress& address);
  static std::unique_ptr<Socket> server(int fd);
  ~Socket();

  // Services the connection until `done` holds or `deadline` passes (at least once).
  template <typename Done>
  void serviceUntil(Clock::time_point deadline, Done done) {
    for (;;) {
      if (done() || broken()) {
        return;
      }
      if (Clock::now() >= deadline) {
        serviceNow();
        return;
      }
      serviceOnce(deadline);
    }
  }
  void serviceNow();  // what is ready now, without waiting
  void serviceOnce(Clock::time_point deadline);
  void queue(std::string_view bytes);
  bool broken() const { return ended; }
  bool queued() const;

  lws_context* context = nullptr;
  lws* wsi = nullptr;
  bool established = false;
  bool ended = false;              // closed by either side, or broken
  std::string why;                 // why it ended, for a person
  bool peerClosed = false;         // the other side closed it in order
  bool closing = false;            // this side asked to close
  std::deque<std::string> outbox;  // whole messages, each with LWS_PRE bytes in front
  std::size_t outboxBytes = 0;
  std::string inbox;
  bool rxPaused = false;
  lws_sorted_usec_list_t timer{};
};

}  // namespace zf::net
