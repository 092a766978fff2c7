// Messages over the connection.
#include "host/sources/net/link.h"

namespace zf::net {

// Carries messages over the connection: outgoing ones are encoded and, once a sending seal is set,
// tagged; incoming bytes are fed to the decoder until it yields a whole message. Connection
// errors, and wrong messages on receipt, close the connection and reach the caller as LinkLost,
// except in close, which swallows them. Once closed, send and receive throw at once.
std::string Link::bytesOf(const Message& message) {
  std::string bytes = encode(message);
  if (sendSeal_) {
    // The tag is computed before it is appended, so it covers the whole encoded message but not
    // itself.
    bytes += sendSeal_->tag(bytes);
  }
  return bytes;
}

void Link::send(const Message& message) {
  if (!connection_.open()) {
    throw LinkLost("the connection is closed");
  }
  try {
    connection_.send(bytesOf(message));
  } catch (const ConnectionError& e) {
    connection_.close();
    throw LinkLost(e.what());
  }
}

void Link::flush(std::chrono::milliseconds wait) {
  try {
    connection_.flush(wait);
  } catch (const ConnectionError& e) {
    connection_.close();
    throw LinkLost(e.what());
  }
}

std::optional<Message> Link::receive(std::chrono::milliseconds wait) {
  if (!connection_.open()) {
    throw LinkLost("the connection is closed");
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  try {
    for (;;) {
      // One read may bring several messages, so those already fed come out before the socket is
      // asked again.
      if (auto m = decoder_.next()) {
        return m;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (cancel_) {
        if (cancel_->load()) {
          connection_.close();
          throw LinkLost("another joiner came first");
        }
        // Waiting in slices lets the flag be looked at again: a wait of 5000 ms becomes reads of
        // at most 50 ms each.
        left = std::min(left, std::chrono::milliseconds(50));
      }
      received_.clear();
      if (!connection_.receive(received_, std::max(left, std::chrono::milliseconds(0)))) {
        connection_.close();
        throw LinkLost("the other machine closed the connection");
      }
      if (received_.empty()) {
        // An empty read may only mean that a slice ran out; the deadline alone ends the wait.
        if (deadline <= std::chrono::steady_clock::now()) {
          return std::nullopt;
        }
        continue;
      }
      decoder_.feed(received_);
    }
  } catch (const ProtocolError& e) {
    connection_.close();
    throw LinkLost(std::string("the other machine sent something wrong: ") + e.what());
  } catch (const ConnectionError& e) {
    connection_.close();
    throw LinkLost(e.what());
  }
}

void Link::close(const std::string& reason) {
  if (!connection_.open()) {
    return;
  }
  try {
    if (!reason.empty()) {
      connection_.send(bytesOf(Bye{reason}));
    }
    connection_.flush(std::chrono::milliseconds(500));
  } catch (const ConnectionError&) {
    // Closing anyway.
  }
  connection_.close();
}

}  // namespace zf::net
