// The relay: two headless zimbro processes that meet there play one game, equal to a plain
// run of its record; a joiner whose code names no game is told so and the host waits on;
// the relay's bounds on rooms, bytes and time end what goes beyond them with the reason.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>
#include <thread>

#include "host/sources/net/handshake.h"
#include "host/sources/net/relay.h"
#include "support/net_pair.h"

namespace zf {
namespace {

using std::chrono::milliseconds;
using test::Process;
using test::readFile;
using test::storm;

// A relay of its own on loopback, in this process, with the bounds a test gives.
class TestRelay {
 public:
  explicit TestRelay(net::RelayOptions options = {}) : options_(std::move(options)) {
    options_.listen = "127.0.0.1";
    options_.port = 0;
    std::promise<std::uint16_t> bound;
    options_.listening = [&bound](std::uint16_t p) { bound.set_value(p); };
    thread_ = std::thread([this] { net::runRelay(options_, stop_); });
    port_ = bound.get_future().get();
  }
  ~TestRelay() {
    stop_ = true;
    thread_.join();
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  std::uint16_t port() const { return port_; }

 private:
  net::RelayOptions options_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::uint16_t port_ = 0;
};

std::vector<std::string> side(const test::Pair& pair, const std::string& who,
                              std::vector<std::string> network, const std::string& polls) {
  std::vector<std::string> args = {"--headless",
                                   "--dir",
                                   (who == "host" ? pair.hostDir : pair.joinDir).string(),
                                   "--keys",
                                   pair.file(who + "-keys.txt").string(),
                                   "--polls",
                                   polls,
                                   "--state",
                                   pair.file(who + ".json").string(),
                                   "--record",
                                   pair.file(who + "-record.txt").string()};
  args.insert(args.end(), network.begin(), network.end());
  return args;
}

TEST(NetRelay, TwoPlayersMeetThereAndPlayOneGame) {
  TestRelay relay;
  test::Pair pair;
  constexpr std::uint64_t kPolls = 17000;  // past the first week end and its hashes
  const std::string polls = std::to_string(kPolls);
  test::writeFile(pair.file("host-keys.txt"), "1 p\n2 1\n" + storm(11, "wadxs", 10, kPolls, true));
  test::writeFile(pair.file("join-keys.txt"), storm(12, "84625", 10, kPolls, false));
  pair.host = std::make_unique<Process>(
      test::exe(),
      side(pair, "host", {"--host", "--via", relay.address(), "--code", "7KQ-M3X"}, polls),
      pair.file("host.log"));
  // A joiner with another code first: told there is no such game; the host waits on.
  Process stranger(test::exe(),
                   {"--headless", "--dir", pair.joinDir.string(), "--join", relay.address(),
                    "--code", "7KQ-M3Y", "--polls", "10"},
                   pair.file("stranger.log"));
  for (int i = 0; i < 300 && readFile(pair.file("host.log")).find("relay") == std::string::npos;
       ++i) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  EXPECT_EQ(stranger.wait(), 1);
  EXPECT_NE(readFile(pair.file("stranger.log")).find("no game with this code"), std::string::npos)
      << readFile(pair.file("stranger.log"));
  pair.join = std::make_unique<Process>(
      test::exe(), side(pair, "join", {"--join", relay.address(), "--code", "7kqm3x"}, polls),
      pair.file("join.log"));
  pair.finish();
  ASSERT_EQ(pair.hostStatus, 0) << pair.logs();
  ASSERT_EQ(pair.joinStatus, 0) << pair.logs();
  const std::string hostState = readFile(pair.file("host.json"));
  EXPECT_GT(test::weekOf(hostState), 0);
  EXPECT_EQ(hostState, readFile(pair.file("join.json")));
  EXPECT_EQ(test::readKeys(pair.file("host-record.txt")),
            test::readKeys(pair.file("join-record.txt")));
  EXPECT_EQ(pair.plainReplay(kPolls), hostState);
  EXPECT_EQ(readFile(pair.file("host.log")).find("computer plays"), std::string::npos)
      << pair.logs();
}

// A side at the relay: connected, its room named.
struct AtRelay {
  net::Link link;
  AtRelay(std::uint16_t port, std::uint8_t role, const std::string& code)
      : link(net::Connection::connectTo({"127.0.0.1", port}, milliseconds(2000))) {
    link.send(net::Room{role, net::roomOf(code)});
  }
  // The next message within two seconds; the refusal's text, or "" for anything else.
  std::string refusal() {
    try {
      const auto deadline = std::chrono::steady_clock::now() + milliseconds(2000);
      while (std::chrono::steady_clock::now() < deadline) {
        if (auto m = link.receive(milliseconds(100))) {
          if (std::holds_alternative<net::Opened>(*m)) {
            continue;  // a host's room is open; what follows is the answer
          }
          const auto* refuse = std::get_if<net::Refuse>(&*m);
          return refuse ? refuse->reason : "";
        }
      }
    } catch (const net::LinkLost& e) {
      return std::string("lost: ") + e.what();
    }
    return "nothing";
  }
};

// The host shows its code once the relay says its room is open; a joiner who types the
// code at that very moment is paired, never told there is no such game.
TEST(NetRelay, AJoinerAsSoonAsTheRoomIsOpenIsPaired) {
  TestRelay relay;
  for (int attempt = 0; attempt < 20; ++attempt) {
    const std::string code = "7KQM3" + std::string(1, static_cast<char>('A' + attempt));
    net::Link host(net::Connection::connectTo({"127.0.0.1", relay.port()}, milliseconds(2000)));
    std::optional<net::Link> joiner;
    std::string joinerHeard;
    net::enterRoom(host, 'H', code, milliseconds(3000), [&] {
      joiner.emplace(net::Connection::connectTo({"127.0.0.1", relay.port()}, milliseconds(2000)));
      try {
        net::enterRoom(*joiner, 'J', code, milliseconds(3000));
        joinerHeard = "paired";
      } catch (const std::exception& e) {
        joinerHeard = e.what();
      }
    });
    ASSERT_EQ(joinerHeard, "paired") << "attempt " << attempt;
  }
}

TEST(NetRelay, ItsBoundsOnRoomsBytesAndTimeEndWhatGoesBeyondThem) {
  net::RelayOptions bounds;
  bounds.maxRooms = 1;
  bounds.bytesPerSecond = 1000;
  bounds.burstBytes = 4000;
  bounds.waitLimit = std::chrono::seconds(1);
  TestRelay relay(bounds);
  {
    AtRelay host(relay.port(), 'H', "7KQM3X");
    std::this_thread::sleep_for(milliseconds(100));
    AtRelay second(relay.port(), 'H', "7KQM3Y");
    EXPECT_NE(second.refusal().find("the relay is full"), std::string::npos);
    AtRelay again(relay.port(), 'H', "7KQM3X");
    EXPECT_NE(again.refusal().find("already at the relay"), std::string::npos);
    // Nobody joins: the room ends after its waiting time.
    EXPECT_NE(host.refusal().find("no one joined"), std::string::npos);
  }
  {
    AtRelay host(relay.port(), 'H', "7KQM3X");
    std::this_thread::sleep_for(milliseconds(100));
    AtRelay join(relay.port(), 'J', "7KQM3X");
    EXPECT_EQ(host.refusal(), "");  // paired
    EXPECT_EQ(join.refusal(), "");
    // More than the burst at once: the room ends, both sides told why.
    join.link.send(net::StateDump{std::string(6000, 'x')});
    EXPECT_NE(host.refusal().find("more than the relay passes"), std::string::npos);
    EXPECT_NE(join.refusal().find("more than the relay passes"), std::string::npos);
  }
  // A connection that names no room is closed after 5 seconds; one that names a room with
  // no game is told so at once.
  AtRelay lost(relay.port(), 'J', "ABCDEF");
  EXPECT_NE(lost.refusal().find("no game with this code"), std::string::npos);
}

TEST(NetRelay, AWatcherOfAGameThatTakesNoneIsToldSo) {
  TestRelay relay;
  AtRelay host(relay.port(), 'H', "7KQM3X");  // no ticket for seats
  std::this_thread::sleep_for(milliseconds(100));
  AtRelay watcher(relay.port(), 'W', "7KQM3X");
  EXPECT_EQ(watcher.refusal(), "this game takes no watchers");
}

// A host's seat at the relay: connected, its seat asked for.
net::Link seatAt(std::uint16_t port, const std::string& code, const std::string& ticket) {
  net::Link link(net::Connection::connectTo({"127.0.0.1", port}, milliseconds(2000)));
  link.send(net::Seat{net::roomOf(code), ticket});
  return link;
}

TEST(NetRelay, AWatcherWaitsForTheHostsSeatAndOnlyASeatWithTheRoomsTicketTakesIt) {
  TestRelay relay;
  const std::string ticket(net::kTicketBytes, 't');
  AtRelay host(relay.port(), 'H', "7KQM3X");
  host.link.send(net::Seat{net::roomOf("7KQM3X"), ticket});
  ASSERT_TRUE(std::holds_alternative<net::Opened>(*host.link.receive(milliseconds(2000))));
  AtRelay watcher(relay.port(), 'W', "7KQM3X");
  // A seat with another ticket, or for another room, is refused; the watcher waits on.
  for (const auto& [code, its] :
       {std::pair<std::string, std::string>{"7KQM3X", std::string(net::kTicketBytes, 'x')},
        {"ABCDEF", ticket}}) {
    net::Link wrong = seatAt(relay.port(), code, its);
    const auto m = wrong.receive(milliseconds(2000));
    ASSERT_TRUE(m && std::holds_alternative<net::Refuse>(*m));
    EXPECT_EQ(std::get<net::Refuse>(*m).reason,
              "no game at the relay takes watchers with this seat");
  }
  // The host's seat: told a watcher came, and given the watcher's room as it named it.
  net::Link seat = seatAt(relay.port(), "7KQM3X", ticket);
  auto m = seat.receive(milliseconds(2000));
  ASSERT_TRUE(m && std::holds_alternative<net::Paired>(*m));
  m = seat.receive(milliseconds(2000));
  ASSERT_TRUE(m && std::holds_alternative<net::Room>(*m));
  EXPECT_EQ(std::get<net::Room>(*m).role, 'W');
  EXPECT_TRUE(net::sameRoom(std::get<net::Room>(*m).id, net::roomOf("7KQM3X")));
  // From then on their bytes pass both ways, and the players' room is untouched.
  seat.send(net::Paired{});
  m = watcher.link.receive(milliseconds(2000));
  ASSERT_TRUE(m && std::holds_alternative<net::Paired>(*m));
  watcher.link.send(net::Bye{"the watcher has left"});
  m = seat.receive(milliseconds(2000));
  ASSERT_TRUE(m && std::holds_alternative<net::Bye>(*m));
  AtRelay join(relay.port(), 'J', "7KQM3X");
  EXPECT_EQ(join.refusal(), "");  // paired
}

TEST(NetRelay, AWatcherWithNoSeatInTimeIsToldSo) {
  TestRelay relay;
  AtRelay host(relay.port(), 'H', "7KQM3X");
  host.link.send(net::Seat{net::roomOf("7KQM3X"), std::string(net::kTicketBytes, 't')});
  std::this_thread::sleep_for(milliseconds(100));
  AtRelay watcher(relay.port(), 'W', "7KQM3X");
  const auto start = std::chrono::steady_clock::now();
  std::optional<net::Message> m;
  while (!m && std::chrono::steady_clock::now() - start < milliseconds(8000)) {
    m = watcher.link.receive(milliseconds(100));
  }
  ASSERT_TRUE(m && std::holds_alternative<net::Refuse>(*m));
  EXPECT_EQ(std::get<net::Refuse>(*m).reason,
            "the hosting machine opened no seat for a watcher in time");
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(4500));
}

}  // namespace
}  // namespace zf
