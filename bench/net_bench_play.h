// What the network benchmarks share: one player's side of a lockstep game polled at the tick
// loop's real pace while its player types a few keys a second, what it measured, and the
// real relay program (`zimbro --relay`) on loopback.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/sources/net/handshake.h"
#include "host/sources/net/lockstep_source.h"

namespace zf::net::bench {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr auto kPollPeriod = std::chrono::microseconds(5000);
constexpr auto kPlay = std::chrono::seconds(6);

struct SideResult {
  LockstepStats stats;
  // Time this side's pace gave up after coming too late to make it up (the machine gave its
  // thread too little time), after the first second.
  double paceLostSeconds = 0;
  LockstepStats afterStart;  // after the first second: the start's one wait is behind
  LockstepStats beforeEnd;   // half a second before the end: a peer that ends first is not
                             // waited for
  std::uint32_t startDelay = 0;
  bool connectedAtEnd = false;  // the peer still there when play ended
};

constexpr auto kStart = std::chrono::seconds(1);
constexpr auto kMeasuredEnd = kPlay - milliseconds(500);

// The time a side waited for the other's keys between the first second and the last half.
inline double measuredStallSeconds(const SideResult& r) {
  return r.beforeEnd.stalledSeconds - r.afterStart.stalledSeconds;
}
inline double measuredMinutes() {
  return std::chrono::duration<double>(kMeasuredEnd - kStart).count() / 60.0;
}

// Polls at the real pace for the length of play from `start` on (both sides of a game given
// the same start play at once, however late each got there), typing a key now and then.
inline void playSide(LockstepSource& source, int company, unsigned seed, SideResult& result,
                     Clock::time_point start = Clock::now()) {
  std::mt19937 random(seed);
  const std::string keys = company == 1 ? "wadxs" : "84625";
  std::vector<Keystroke> out;
  std::this_thread::sleep_until(start);
  auto next = start;
  bool started = false, ending = false;
  for (std::uint64_t poll = 1; Clock::now() - start < kPlay; ++poll) {
    if (!started && Clock::now() - start >= kStart) {
      started = true;
      result.afterStart = source.stats();
    }
    if (!ending && Clock::now() - start >= kMeasuredEnd) {
      ending = true;
      result.beforeEnd = source.stats();
    }
    if (random() % 60 == 0) {
      source.typed(Keystroke::character(keys[random() % keys.size()]));
    }
    out.clear();
    const double stalledBefore = source.stats().stalledSeconds;
    source.keysBefore(poll, out);
    // As the game's pace does: a little lateness is made up, a stall is not raced after.
    next += kPollPeriod;
    const auto now = Clock::now();
    if (next + 4 * kPollPeriod < now) {
      // Late by more than a stall of this poll explains: this thread was not run in time.
      const double late = std::chrono::duration<double>(now - next).count() -
                          (source.stats().stalledSeconds - stalledBefore);
      if (started && !ending && late > 0) {
        result.paceLostSeconds += late;
      }
      next = now;
    }
    std::this_thread::sleep_until(next);
  }
  result.connectedAtEnd = source.connected();
  source.finish("the benchmark has ended");
  result.stats = source.stats();
}

// The real relay program on loopback, for as long as the object lives.
class RelayProcess {
 public:
  RelayProcess() {
    const auto zimbro =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "zimbro";
    log_ = std::filesystem::temp_directory_path() /
           ("zimbro-relay-bench-" + std::to_string(::getpid()) + ".log");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = zimbro.string();
    std::vector<std::string> words = {program, "--relay", "0", "--listen", "127.0.0.1"};
    std::vector<char*> argv;
    for (std::string& w : words) {
      argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      throw std::runtime_error("cannot start " + program);
    }
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; i < 500 && port_ == 0; ++i) {
      std::this_thread::sleep_for(milliseconds(10));
      std::ifstream in(log_);
      std::string word;
      while (in >> word) {
        if (word == "port" && in >> port_) {
          break;
        }
      }
    }
    if (port_ == 0) {
      throw std::runtime_error("the relay did not start");
    }
  }
  ~RelayProcess() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    std::filesystem::remove(log_);
  }
  std::uint16_t port() const { return port_; }
  // The relay's processor time so far, in seconds.
  double cpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string field;
    double ticks = 0;
    for (int i = 1; in >> field && i <= 15; ++i) {
      if (i == 14 || i == 15) {  // utime, stime
        ticks += std::stod(field);
      }
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }
  // The relay's resident memory, in KiB.
  double residentKiB() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("VmRSS:", 0) == 0) {
        return std::stod(line.substr(6));
      }
    }
    return 0;
  }

 private:
  pid_t pid_ = -1;
  std::filesystem::path log_;
  std::uint16_t port_ = 0;
};

}  // namespace zf::net::bench
