// A test proxy between two machines of a network game on loopback: it forwards one TCP
// connection both ways with added delay and jitter, cut into small pieces, in order.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace zf::test {

struct ProxyOptions {
  int delayMs = 0;   // each byte arrives this much later, one way
  int jitterMs = 0;  // and up to this much more, at random (the order stays)
  int maxPiece = 0;  // sent in pieces of 1..maxPiece bytes; 0: as received
  unsigned seed = 1;
  // From this long after the connection on, the delay is `laterDelayMs` (0: never).
  int laterAfterMs = 0;
  int laterDelayMs = 0;
  // From this place of the stream from the host to the joiner on, the last byte of the next
  // piece read (on loopback the end of a message: the last byte of its seal) arrives with
  // its lowest bit flipped, as a meddler would change it (-1: none).
  long long flipHostByte = -1;
};

class DelayProxy {
 public:
  // Listens on 127.0.0.1 at once; the first connection to port() is forwarded to
  // 127.0.0.1:targetPort.
  DelayProxy(std::uint16_t targetPort, ProxyOptions options);
  ~DelayProxy();
  DelayProxy(const DelayProxy&) = delete;
  DelayProxy& operator=(const DelayProxy&) = delete;

  std::uint16_t port() const { return port_; }
  // Until the proxy is destroyed: both ways closed once both ends have closed.
  bool finished() const { return finished_; }

 private:
  void serve();
  std::uint16_t targetPort_;
  ProxyOptions options_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

}  // namespace zf::test
