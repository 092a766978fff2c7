// A relay holding many rooms at once: rooms of two players each, all through one real relay
// program on loopback, one room and a hundred side by side. The players are processes of
// their own, as people run them (zimbro_bench_player, two a room), or, to compare, threads of
// this one process. Figures for every side: the time it waited for the other's keys per
// minute of play after the first second (the median side and the worst), the time its pace
// gave up because its process was not run in time, and the relay's processor share and
// memory per room.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <future>
#include <mutex>
#include <sstream>

#include "net_bench_play.h"

namespace zf::net {
namespace {

using namespace bench;
using std::chrono::milliseconds;

// One player process: its stdin and stdout are pipes of ours.
class PlayerProcess {
 public:
  PlayerProcess(const std::filesystem::path& program, const std::string& role, std::uint16_t port,
                const std::string& code, unsigned seed) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) {
      throw std::runtime_error("no pipe for a player");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    for (int fd : {in[0], in[1], out[0], out[1]}) {
      posix_spawn_file_actions_addclose(&actions, fd);
    }
    std::vector<std::string> words = {program.string(), role, std::to_string(port), code,
                                      std::to_string(seed)};
    std::vector<char*> argv;
    for (std::string& w : words) {
      argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    const int spawned =
        posix_spawn(&pid_, words[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    toChild_ = in[1];
    fromChild_ = ::fdopen(out[0], "r");
    if (spawned != 0) {
      throw std::runtime_error("cannot start " + words[0]);
    }
  }
  ~PlayerProcess() {
    if (!ended_) {
      ::kill(pid_, SIGTERM);  // a benchmark that failed leaves no player behind
    }
    ::close(toChild_);
    if (fromChild_) {
      ::fclose(fromChild_);
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  // The next line it writes; empty once it has ended.
  std::string line() {
    char buffer[256];
    if (!fromChild_ || !std::fgets(buffer, sizeof buffer, fromChild_)) {
      return "";
    }
    std::string text(buffer);
    if (!text.empty() && text.back() == '\n') {
      text.pop_back();
    }
    ended_ = ended_ || text.rfind("result", 0) == 0;
    return text;
  }
  // Starts its play at `start`.
  void go(Clock::time_point start) {
    const std::string word =
        "go " + std::to_string(std::chrono::nanoseconds(start.time_since_epoch()).count()) + "\n";
    if (::write(toChild_, word.data(), word.size()) != static_cast<ssize_t>(word.size())) {
      throw std::runtime_error("a player did not take its start");
    }
  }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  FILE* fromChild_ = nullptr;
  bool ended_ = false;  // it wrote its result
};

struct SideFigures {
  double stallSeconds = 0;  // after the first second
  double paceLostSeconds = 0;
  bool connected = false;
  double cpuSeconds = -1;   // its process's processor time in play (none for a thread)
  std::uint32_t delay = 0;  // the key delay at the end
};

std::string roomCode(int room) {
  return std::string("R") + static_cast<char>('A' + room / 26 % 26) +
         static_cast<char>('A' + room % 26) + "000";
}

// Every side of every room, as separate processes: through the relay, or each host taking
// its joiner itself (`relay` null).
std::vector<SideFigures> playAsProcesses(const RelayProcess* relay, int rooms) {
  const auto program =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "zimbro_bench_player";
  const std::string suffix = relay ? "" : "-direct";
  std::vector<std::unique_ptr<PlayerProcess>> players;
  for (int room = 0; room < rooms; ++room) {
    // The host first: its room, or its port, is there when the joiner comes.
    players.push_back(std::make_unique<PlayerProcess>(
        program, "host" + suffix, relay ? relay->port() : 0, roomCode(room), 2 * room + 1));
    std::istringstream said(players.back()->line());
    std::string word;
    int port = 0;
    if (!(said >> word >> port) || word != "registered") {
      throw std::runtime_error("a host did not get ready for its joiner");
    }
    players.push_back(std::make_unique<PlayerProcess>(
        program, "join" + suffix, static_cast<std::uint16_t>(port), roomCode(room), 2 * room + 2));
  }
  for (auto& p : players) {
    if (p->line() != "ready") {
      throw std::runtime_error("a player did not get ready");
    }
  }
  // All start together, after time enough for the last to be told and to wake.
  const auto start = Clock::now() + milliseconds(2000);
  for (auto& p : players) {
    p->go(start);
  }
  std::vector<SideFigures> sides;
  for (auto& p : players) {
    std::istringstream words(p->line());
    std::string word;
    double startWait = 0;
    int connected = 0;
    SideFigures f;
    if (!(words >> word >> f.stallSeconds >> startWait >> f.paceLostSeconds >> connected >>
          f.delay >> f.cpuSeconds) ||
        word != "result") {
      throw std::runtime_error("a player gave no result");
    }
    f.connected = connected != 0;
    sides.push_back(f);
  }
  return sides;
}

// Every side of every room, as threads of this process.
std::vector<SideFigures> playAsThreads(const RelayProcess& relay, int rooms) {
  std::vector<std::unique_ptr<LockstepSource>> sources(2 * rooms);
  for (int room = 0; room < rooms; ++room) {
    const std::string code = roomCode(room);
    std::promise<void> registered;
    std::thread host([&, room, code] {
      Link link(Connection::connectTo({"127.0.0.1", relay.port()}, milliseconds(5000)));
      enterRoom(link, 'H', code, milliseconds(20000), [&registered] { registered.set_value(); });
      const auto shake = hostHandshake(link, Identity{"bench", 1, 1}, code);
      LockstepOptions o;
      o.company = 1;
      o.delay = shake.delay;
      sources[2 * room] = std::make_unique<LockstepSource>(std::move(link), std::move(o));
    });
    registered.get_future().wait();
    Link link(Connection::connectTo({"127.0.0.1", relay.port()}, milliseconds(5000)));
    enterRoom(link, 'J', code, milliseconds(5000));
    const auto shake = joinHandshake(link, Identity{"bench", 1, 1}, code);
    LockstepOptions o;
    o.company = 2;
    o.delay = shake.delay;
    sources[2 * room + 1] = std::make_unique<LockstepSource>(std::move(link), std::move(o));
    host.join();
  }
  std::vector<SideResult> results(2 * rooms);
  std::vector<std::thread> players;
  const auto start = Clock::now() + milliseconds(500);
  for (int i = 0; i < 2 * rooms; ++i) {
    players.emplace_back([&, i] { playSide(*sources[i], i % 2 + 1, i + 1, results[i], start); });
  }
  for (std::thread& t : players) {
    t.join();
  }
  std::vector<SideFigures> sides;
  for (int i = 0; i < 2 * rooms; ++i) {
    const SideResult& r = results[i];
    sides.push_back(
        {measuredStallSeconds(r), r.paceLostSeconds, r.connectedAtEnd, -1, r.stats.delay});
  }
  return sides;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_RelayRooms(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0));
  const bool processes = state.range(1) != 0;
  const bool viaRelay = state.range(2) != 0;
  const double minutes = measuredMinutes();
  for (auto _ : state) {
    RelayProcess relay;
    const double idle = relay.residentKiB();
    const double cpuBefore = relay.cpuSeconds();
    std::vector<SideFigures> sides;
    try {
      sides = processes ? playAsProcesses(viaRelay ? &relay : nullptr, rooms)
                        : playAsThreads(relay, rooms);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      break;
    }
    const double played = relay.residentKiB();
    state.SetIterationTime(std::chrono::duration<double>(kPlay).count());
    std::vector<double> stalls, lost, delays;
    double playersCpu = 0;
    int disconnected = 0;
    for (const SideFigures& f : sides) {
      stalls.push_back(f.stallSeconds * 1000 / minutes);
      lost.push_back(f.paceLostSeconds * 1000 / minutes);
      disconnected += f.connected ? 0 : 1;
      playersCpu += std::max(0.0, f.cpuSeconds);
      delays.push_back(f.delay);
    }
    if (processes) {
      // All the players together, in processors kept busy through the play.
      state.counters["players_cores"] = playersCpu / std::chrono::duration<double>(kPlay).count();
    }
    state.counters["stall_ms_per_min_median"] = median(stalls);
    state.counters["stall_ms_per_min_worst"] = *std::max_element(stalls.begin(), stalls.end());
    state.counters["pace_lost_ms_per_min_median"] = median(lost);
    state.counters["pace_lost_ms_per_min_worst"] = *std::max_element(lost.begin(), lost.end());
    state.counters["lost_sides"] = disconnected;
    state.counters["D_end_median"] = median(delays);
    state.counters["D_end_max"] = *std::max_element(delays.begin(), delays.end());
    // Its processor time from the first connection to the last result (the play and, for
    // processes, their start).
    state.counters["relay_cpu_s"] = relay.cpuSeconds() - cpuBefore;
    state.counters["relay_KiB_idle"] = idle;
    state.counters["relay_KiB_per_room"] = (played - idle) / rooms;
  }
}

// Rooms; 1 when the players are processes of their own (0: threads of this one); 1 through
// the relay (0: each host takes its joiner itself, the relay idle, to compare).
BENCHMARK(BM_RelayRooms)
    ->ArgNames({"rooms", "processes", "relay"})
    ->Args({1, 1, 1})
    ->Args({100, 1, 1})
    ->Args({1, 1, 0})
    ->Args({100, 1, 0})
    ->Args({1, 0, 1})
    ->Args({100, 0, 1})
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) {
                          return *std::min_element(v.begin(), v.end());
                        })
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) {
                          return *std::max_element(v.begin(), v.end());
                        })
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace zf::net
