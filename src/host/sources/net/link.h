// The messages of one connection: sent in order, received whole, every wait bounded, and the
// end of the connection told as the reason it ended.
#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/sources/net/connection.h"
#include "host/sources/net/message.h"

namespace zf::net {

// The connection has ended: the peer closed it, it broke, or the peer sent something wrong.
class LinkLost : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Link {
 public:
  explicit Link(Connection connection) : connection_(std::move(connection)) {}

  // Sends at once what the socket takes, queues the rest. Throws LinkLost.
  void send(const Message& message);
  // Waits at most `wait` for queued bytes to leave.
  void flush(std::chrono::milliseconds wait);
  // The next message, waiting at most `wait` for it (zero: only what is there already).
  // Throws LinkLost when the connection ended or the message was wrong.
  std::optional<Message> receive(std::chrono::milliseconds wait);
  // Sends what is queued and a goodbye with its reason (none when it is empty), waiting at
  // most half a second, and closes.
  void close(const std::string& reason);
  bool open() const { return connection_.open(); }
  // Whether bytes sent are still waiting for the peer to take them.
  bool queued() const { return connection_.hasQueued(); }
  void limitSendBuffer(int bytes) { connection_.limitSendBuffer(bytes); }
  void limitReceiveBuffer(int bytes) { connection_.limitReceiveBuffer(bytes); }
  // Every message sent from now on carries the tag of `seal`.
  void sealSending(MessageSeal seal) { sendSeal_.emplace(seal); }
  // Every message received from now on must carry the tag `seal` expects.
  void sealReceiving(MessageSeal seal) { decoder_.sealWith(seal); }
  // While `cancel` is set every wait ends within a twentieth of a second with LinkLost: a
  // handshake the host no longer needs (another joiner won) stops at once.
  void cancelWhen(const std::atomic<bool>* cancel) { cancel_ = cancel; }

 private:
  std::string bytesOf(const Message& message);
  Connection connection_;
  std::optional<MessageSeal> sendSeal_;
  const std::atomic<bool>* cancel_ = nullptr;
  Decoder decoder_;
  std::string received_;
};

}  // namespace zf::net
