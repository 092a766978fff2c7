// The network game's keystroke source: both machines put the same keys into their buffers
// before the same polls. A key typed here before poll n goes in before poll n + D on both;
// no poll passes before the other machine's keys for it, or its word that it has none, are
// here. It also compares the two games at every week end, hands the hosting player's saved
// game to the joiner, and gives the other company to the computer when the peer is lost.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "computer/computer_player.h"
#include "frame/game.h"
#include "host/sources/key_script.h"
#include "host/sources/net/link.h"
#include "platform/key_source.h"

namespace zf::net {

class Gallery;

struct LockstepOptions {
  int company = 1;  // 1: this machine hosts; 2: it joined
  std::uint32_t delay = 4;
  KeyScript script;                  // keys of the local player, typed before their polls
  std::filesystem::path gameFolder;  // where this side's "data" is and desync reports go
  std::function<void(const std::string&)> notice;  // tells the local player
  std::chrono::milliseconds stallLimit{4000};
  bool adaptDelay = true;  // the host follows the round trip
  // Called every twentieth of a second while this machine waits for the other's keys, once
  // the wait is noticeable (true), and once as it ends (false): the window draws and says so.
  std::function<void(bool)> stalled;
  // The host's watchers, who are sent every poll's keys as they go in.
  std::shared_ptr<Gallery> gallery;
};

struct LockstepStats {
  double stalledSeconds = 0;  // time spent waiting for the other machine's keys
  std::uint64_t stalls = 0;
  std::uint32_t delay = 0;
  std::uint32_t delayChanges = 0;
  double roundTripMs = 0;  // the latest measured
};

class LockstepSource : public KeySource {
 public:
  LockstepSource(Link link, LockstepOptions options);
  ~LockstepSource() override;

  // The game of this run from now on (every fresh start of the program).
  void watch(const Game& game);
  // A key the local person typed on the window's keyboard, before the coming poll.
  void typed(Keystroke key);
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override;

  // Right after every poll: the game menu's "l" loads the hosting player's saved game.
  void afterPoll(zf::Key key);
  // Right before every poll: a load that was running is over.
  void beforePoll() { loading_ = false; }
  // While the menu loads the saved game: the folder holding the copy both machines load.
  std::optional<std::filesystem::path> loadFolder() const;

  // Tells the other machine this game has ended (its last keys, then a goodbye).
  void finish(const std::string& why);
  bool connected() const { return !lost_; }
  LockstepStats stats() const;

 private:
  struct WeekRecord {
    std::uint32_t week = 0;
    std::uint64_t hash = 0;
    std::string json;
  };

  void takeLocalKeys(std::uint64_t poll);
  void pump(std::chrono::milliseconds wait);
  void handle(const Message& m);
  void handleKeys(const Keys& m);
  void awaitPeer(std::uint64_t poll);
  void sendKeys();
  void maybeSend();
  void maybeAdaptDelay();
  void deliver(std::uint64_t poll, std::vector<Keystroke>& out);
  void lose(const std::string& why);
  void linkEnded(const std::string& why);
  // Week ends: record this game's hash, compare with the other's.
  void checkWeek(std::uint64_t poll);
  void compareWeeks();
  [[noreturn]] void desync(const std::string& what);
  void prepareLoad();
  [[noreturn]] void protocolError(const std::string& what);

  Link link_;
  LockstepOptions options_;
  const Game* game_ = nullptr;
  std::uint64_t poll_ = 0;
  std::uint64_t delivered_ = 0;  // the last poll whose keys went in
  std::uint32_t delay_;
  std::deque<DelayChange> delayChanges_;
  std::uint32_t delayChangeCount_ = 0;

  std::vector<Keystroke> typed_;
  bool freshGame_ = false;         // no poll yet since this game started
  std::uint64_t horizon_ = 0;      // the poll this side's keys go to now
  std::uint64_t sentCovered_ = 0;  // this side's word sent: no other keys up to here
  std::vector<KeyAt> unsent_;
  std::multimap<std::uint64_t, Keystroke> mine_, theirs_;
  std::uint64_t theirCovered_ = 0;

  bool lost_ = false;
  std::optional<std::string> linkEnded_;  // why the link is down, told when it matters
  std::unique_ptr<ComputerPlayer> computer_;

  std::chrono::steady_clock::time_point lastPing_;
  double roundTripMs_ = 0;
  // The round trips of the last 8 seconds: the delay covers the longest, so that a busy relay
  // or network whose trips vary does not make either side wait on the slow ones.
  static constexpr std::size_t kTripsKept = 32;
  std::deque<double> recentTrips_;
  double stalledSeconds_ = 0;
  std::uint64_t stalls_ = 0;

  std::int16_t lastWeek_ = 0;
  std::map<std::uint64_t, WeekRecord> myWeeks_, peerWeeks_;
  std::optional<std::string> peerState_;
  std::optional<std::string> mismatch_;  // how the two games differ, once they do
  std::uint64_t mismatchPoll_ = 0;       // the poll of the week end that showed it

  std::optional<SavedGameCopy> savedCopy_;
  std::filesystem::path loadDir_;
  bool loading_ = false;
};

}  // namespace zf::net
