// net_proxy TARGET_PORT DELAY_MS JITTER_MS MAX_PIECE: forwards one connection from the port it
// prints to 127.0.0.1:TARGET_PORT with delay, jitter and split pieces, until both ends close.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "support/delay_proxy.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: net_proxy TARGET_PORT DELAY_MS JITTER_MS MAX_PIECE\n";
    return 2;
  }
  zf::test::ProxyOptions o;
  o.delayMs = std::atoi(argv[2]);
  o.jitterMs = std::atoi(argv[3]);
  o.maxPiece = std::atoi(argv[4]);
  zf::test::DelayProxy proxy(static_cast<std::uint16_t>(std::atoi(argv[1])), o);
  std::cout << proxy.port() << std::endl;
  while (!proxy.finished()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}
