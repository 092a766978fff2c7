// Two real zimbro processes of one network game for the tests, the joiner perhaps through the
// delaying proxy; random key scripts; and reading the week out of a state file.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/delay_proxy.h"
#include "support/net_rig.h"
#include "support/test_host.h"

namespace zf::test {

inline std::string exe() { return ZIMBRO_EXE; }

// Random keys of one player from poll `from` on, with the save key now and then, which ends
// the week at once: a week then lasts a few hundred polls.
inline std::string storm(unsigned seed, const std::string& keys, std::uint64_t from,
                         std::uint64_t to, bool saves) {
  std::mt19937 random(seed);
  std::ostringstream out;
  for (std::uint64_t poll = from; poll < to;) {
    poll += 1 + random() % 12;
    const bool save = saves && random() % 10 == 0;
    out << poll << ' ' << (save ? '(' : keys[random() % keys.size()]) << '\n';
  }
  return out.str();
}

struct Pair {
  TempFolder dir;
  std::filesystem::path hostDir, joinDir;
  std::unique_ptr<Process> host, join;
  std::unique_ptr<test::DelayProxy> proxy;
  int hostStatus = 0, joinStatus = 0;
  std::string joinHost = "127.0.0.1";  // or "[::1]": the host listens on both families
  std::string code = "7KQ-M3X";        // the host's join code
  std::string joinCode = "7kq m3x";    // the joiner's, as a person might type it

  Pair() : hostDir(dir.path() / "host"), joinDir(dir.path() / "join") {
    std::filesystem::create_directories(hostDir);
    std::filesystem::create_directories(joinDir);
  }
  std::filesystem::path file(const std::string& name) const { return dir.path() / name; }

  // Starts both with their scripts and extra options; the joiner goes through the proxy.
  void start(const std::string& hostKeys, const std::string& joinKeys,
             const std::vector<std::string>& hostExtra, const std::vector<std::string>& joinExtra,
             std::optional<test::ProxyOptions> through) {
    startHost(hostKeys, hostExtra);
    startJoin(joinKeys, joinExtra, through);
  }
  std::uint16_t hostPort = 0;
  void startHost(const std::string& hostKeys, const std::vector<std::string>& hostExtra) {
    writeFile(file("host-keys.txt"), hostKeys);
    std::vector<std::string> h = {"--headless",
                                  "--dir",
                                  hostDir.string(),
                                  "--host",
                                  "0",
                                  "--code",
                                  code,
                                  "--keys",
                                  file("host-keys.txt").string(),
                                  "--state",
                                  file("host.json").string(),
                                  "--record",
                                  file("host-record.txt").string()};
    h.insert(h.end(), hostExtra.begin(), hostExtra.end());
    host = std::make_unique<Process>(exe(), h, file("host.log"));
    const auto port = test::hostedPort(file("host.log"));
    ASSERT_TRUE(port) << readFile(file("host.log"));
    hostPort = *port;
  }
  void startJoin(const std::string& joinKeys, const std::vector<std::string>& joinExtra,
                 std::optional<test::ProxyOptions> through) {
    writeFile(file("join-keys.txt"), joinKeys);
    std::uint16_t joinPort = hostPort;
    if (through) {
      proxy = std::make_unique<test::DelayProxy>(hostPort, *through);
      joinPort = proxy->port();
    }
    std::vector<std::string> j = {"--headless",
                                  "--dir",
                                  joinDir.string(),
                                  "--join",
                                  joinHost + ":" + std::to_string(joinPort),
                                  "--code",
                                  joinCode,
                                  "--keys",
                                  file("join-keys.txt").string(),
                                  "--state",
                                  file("join.json").string(),
                                  "--record",
                                  file("join-record.txt").string()};
    j.insert(j.end(), joinExtra.begin(), joinExtra.end());
    join = std::make_unique<Process>(exe(), j, file("join.log"));
  }
  void finish() {
    hostStatus = host->wait();
    joinStatus = join->wait();
  }
  std::string logs() const {
    return "host: " + readFile(file("host.log")) + "\njoiner: " + readFile(file("join.log"));
  }
  // The state of one plain headless run of the keys the host's game polled.
  std::string plainReplay(std::uint64_t polls) const {
    const auto out = file("plain.json");
    const std::string cmd = exe() + " --headless --dir " + hostDir.string() + "-plain --keys " +
                            file("host-record.txt").string() + " --polls " + std::to_string(polls) +
                            " --state " + out.string();
    std::filesystem::create_directories(hostDir.string() + "-plain");
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return readFile(out);
  }
};

inline int weekOf(const std::string& json) {
  const auto at = json.find("\"weekNumber\"");
  return at == std::string::npos ? -1 : std::atoi(json.c_str() + json.find(':', at) + 1);
}

}  // namespace zf::test
