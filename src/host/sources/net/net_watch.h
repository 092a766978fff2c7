// Watching a network game that a machine hosts: the watcher proves the code as a watcher
// (never as a player: it types nothing), is sent the game so far and then every poll's keys
// as the host settles them, and puts exactly those keys into its buffer. A watcher that comes
// late plays the game so far as fast as its host runs the game; a headless one plays it in no
// time. It checks its game against the host's at every week end.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "frame/game.h"
#include "frame/game_watcher.h"
#include "host/sources/net/link.h"
#include "platform/key_source.h"

namespace zf::net {

struct NetWatchOptions {
  std::string address;  // HOST[:PORT]
  std::string code;     // as typed
  std::filesystem::path gameFolder;
  std::function<void(const std::string&)> notice;
  std::chrono::milliseconds connectWait{std::chrono::seconds(10)};
  // The host says nothing for this long (it sends a word every 2 seconds): it has gone.
  std::chrono::milliseconds silence{std::chrono::seconds(10)};
  // Called every twentieth of a second while the watcher waits for the host's next keys,
  // once someone fills it (the window: it draws and takes its events meanwhile).
  std::shared_ptr<std::function<void()>> waiting;
};

class NetWatchSource : public KeySource, public GameWatcher {
 public:
  NetWatchSource(Link link, NetWatchOptions options);
  ~NetWatchSource() override;

  void watch(const Game& game) override;
  // Waits for the poll's keys; the game's end, or a host gone, ends the run (HostEndsRun).
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override;

  // As the players' machines: the menu's "l" loads the host's saved game, sent with the keys.
  void beforePoll() { loading_ = false; }
  void afterPoll(zf::Key key);
  std::optional<std::filesystem::path> loadFolder() const;

  // Takes every message that has come, waiting at most `wait` for the first: the polls the
  // host has settled so far (a window looks before every poll how far the game has gone).
  std::uint64_t takeWhatCame(std::chrono::milliseconds wait);
  // The polls settled by the host so far, and the week ends found equal to the host's.
  std::uint64_t covered() const { return covered_; }
  // The last poll at which the watcher waited for the host's keys, having played every poll
  // settled so far (0: never); from then on it plays the game live.
  std::uint64_t lastWaitedAt() const { return lastPoll_; }
  int weeksMatched() const { return weeksMatched_; }

 private:
  void pump(std::chrono::milliseconds wait);
  void handle(const Message& m);
  void handleKeys(const Keys& m);
  void checkWeek(std::uint64_t poll);
  void compareWeeks();
  [[noreturn]] void end(const std::string& why);

  Link link_;
  NetWatchOptions options_;
  const Game* game_ = nullptr;
  std::uint64_t poll_ = 0;
  std::uint64_t covered_ = 0;
  std::uint64_t lastPoll_ = 0;
  std::multimap<std::uint64_t, Keystroke> keys_;
  std::optional<std::string> ended_;  // the host's last word
  std::chrono::steady_clock::time_point lastHeard_;

  std::int16_t lastWeek_ = 0;
  std::map<std::uint64_t, std::uint64_t> myWeeks_, hostWeeks_;  // by poll: the hash
  int weeksMatched_ = 0;

  std::map<std::uint64_t, SavedGameCopy> copies_;  // by the poll the menu loads it at
  std::filesystem::path loadDir_;
  bool loading_ = false;
};

// Connects to the host, names the code's room as a watcher and shakes hands; throws
// std::runtime_error with a message for the person (a refusal, "wrong code", no host).
std::shared_ptr<NetWatchSource> startWatching(NetWatchOptions options);

}  // namespace zf::net
