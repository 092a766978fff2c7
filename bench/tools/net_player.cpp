// One player of a network game as a process of its own, as players run: through the relay on
// loopback it names its room (a host then says "registered PORT" on stdout); a direct host
// listens on a free port and says "registered PORT", its joiner connecting there. Each then
// shakes hands, says "ready", starts at the time the line "go NANOS" on stdin gives (of
// the steady clock, which every process of the machine shares) and plays at the tick loop's pace
// (net_bench_play.h), then writes what it measured:
//   result STALL_S START_WAIT_S PACE_LOST_S CONNECTED D CPU_S
// (CPU_S: the processor time of its play).
// Usage: zimbro_bench_player host|join RELAY_PORT CODE SEED
//        zimbro_bench_player host-direct 0 CODE SEED, then join-direct PORT CODE SEED
#include <sys/resource.h>

#include <iostream>
#include <optional>
#include <string>

#include "../net_bench_play.h"

namespace {

double processorSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zf::net;
  if (argc != 5) {
    std::cerr << "usage: zimbro_bench_player host|join|host-direct|join-direct PORT CODE SEED\n";
    return 2;
  }
  const std::string role = argv[1];
  const bool hosting = role == "host" || role == "host-direct";
  const auto port = static_cast<std::uint16_t>(std::stoi(argv[2]));
  const std::string code = argv[3];
  const auto seed = static_cast<unsigned>(std::stoul(argv[4]));
  try {
    std::optional<Link> joined;
    if (role == "host-direct") {
      // Listens on a free port of loopback, says it, and takes the one joiner.
      Listener listener = Listener::open(std::string("127.0.0.1"), 0);
      std::cout << "registered " << listener.port() << std::endl;
      auto connection = listener.accept(std::chrono::milliseconds(60000));
      if (!connection) {
        throw std::runtime_error("no joiner came");
      }
      joined.emplace(std::move(*connection));
      admitToRoom(*joined, code);
    } else {
      joined.emplace(Connection::connectTo({"127.0.0.1", port}, std::chrono::milliseconds(20000)));
    }
    Link& link = *joined;
    if (role == "host") {
      // Its room is there once the relay has read this; the joiner may come then.
      link.send(Room{'H', roomOf(code)});
      link.flush(std::chrono::milliseconds(5000));
      std::cout << "registered " << port << std::endl;
      const auto paired = link.receive(std::chrono::milliseconds(60000));
      if (!paired || !std::holds_alternative<Paired>(*paired)) {
        throw std::runtime_error("the relay did not pair this host");
      }
    } else if (!hosting) {
      enterRoom(link, 'J', code, std::chrono::milliseconds(60000));
    }
    const Identity self{"bench", 1, 1};
    const auto shake = hosting ? hostHandshake(link, self, code) : joinHandshake(link, self, code);
    LockstepOptions o;
    o.company = hosting ? 1 : 2;
    o.delay = shake.delay;
    o.notice = [](const std::string& text) {
      std::cerr << "zimbro_bench_player: " << text << "\n";
    };
    LockstepSource source(std::move(*joined), std::move(o));
    std::cout << "ready" << std::endl;
    std::string go;
    long long startNanos = 0;
    if (!(std::cin >> go >> startNanos) || go != "go") {
      return 1;
    }
    bench::SideResult r;
    const double cpuBefore = processorSeconds();
    const bench::Clock::time_point start{std::chrono::nanoseconds(startNanos)};
    bench::playSide(source, hosting ? 1 : 2, seed, r, start);
    const double cpu = processorSeconds() - cpuBefore;
    std::cout << "result " << bench::measuredStallSeconds(r) << " " << r.afterStart.stalledSeconds
              << " " << r.paceLostSeconds << " " << (r.connectedAtEnd ? 1 : 0) << " "
              << r.stats.delay << " " << cpu << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "zimbro_bench_player: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
