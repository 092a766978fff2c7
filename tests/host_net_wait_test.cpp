// Every wait on the other machine ends when its time is up, also when nothing comes at all:
// a peer that hangs is lost after the stall limit, not after the WebSocket library's own
// half-minute timers; and a host's wait for its joiner ends when it is told to stop.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "host/sources/net/connection.h"
#include "host/sources/net/door.h"

namespace zf::net {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

TEST(NetWait, WaitsOnASilentPeerEndInTime) {
  std::promise<std::uint16_t> port;
  auto accepted = std::async(std::launch::async, [&port] {
    Connection c = Connection::acceptOne(
        0, milliseconds(5000),
        [](std::uint16_t p, void* promise) {
          static_cast<std::promise<std::uint16_t>*>(promise)->set_value(p);
        },
        &port);
    // Served for a moment, it answers the joiner's WebSocket handshake.
    std::string none;
    for (int i = 0; i < 10; ++i) {
      c.receive(none, milliseconds(50));
    }
    return c;
  });
  Connection joiner =
      Connection::connectTo({"127.0.0.1", port.get_future().get()}, milliseconds(5000));
  Connection host = accepted.get();
  // Many short waits one after another, as a side waiting for keys makes them: each ends
  // close to its time, the last moments before its end included.
  for (Connection* side : {&host, &joiner}) {
    for (int i = 0; i < 40; ++i) {
      const auto wait = milliseconds(5 + i % 4 * 15);
      std::string bytes;
      const auto start = Clock::now();
      EXPECT_TRUE(side->receive(bytes, wait));
      const auto took = Clock::now() - start;
      EXPECT_TRUE(bytes.empty());
      EXPECT_GE(took, wait);
      ASSERT_LT(took, wait + milliseconds(1000)) << "wait " << i << " of " << wait.count() << " ms";
    }
  }
}

// A window closed while its host waits for a joiner: the wait ends at once.
TEST(NetWait, HostingStopsWhenTold) {
  std::atomic<bool> stop{false};
  DoorOptions door;
  door.listen = "127.0.0.1";
  door.port = 0;
  door.code = "7KQM3X";
  door.stop = &stop;
  auto stopper = std::async(std::launch::async, [&stop] {
    std::this_thread::sleep_for(milliseconds(200));
    stop = true;
  });
  const auto start = Clock::now();
  EXPECT_THROW(openDoor(door, Identity{"test", 1, 1}), ConnectionError);
  EXPECT_LT(Clock::now() - start, milliseconds(2000));
  stopper.get();
}

}  // namespace
}  // namespace zf::net
