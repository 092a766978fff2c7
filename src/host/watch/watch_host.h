// Watching a record in the window (--watch): the game plays the record's keys alone, on a
// clock that is the headless run's own (every wait ends exactly at its mark), paced against
// real time at the watcher's speed, or not paced at all while a jump seeks its mark: then
// nothing is shown and nothing is heard. A jump back starts the game again from its start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frame/game.h"
#include "host/sources/key_script.h"
#include "platform/host.h"

namespace zf {

struct WatchOptions {
  KeyScript record;  // the whole record (KeyScript::load)
  // The player's game folder: only its pictures are used; the game's files go to a scratch
  // folder of the watch, emptied at every start, so that each replay starts alike.
  std::filesystem::path gameFolder = ".";
  std::filesystem::path programFolder = ".";
  // Called when a jump reaches its mark, right after that poll or wait (for tests).
  std::function<void(const Game&)> arrived;
  // Called right after every poll, with its number (for tests).
  std::function<void(const Game&, std::uint64_t)> polled;
};

// Where a jump goes: the first moment at which every given mark is reached.
struct WatchMark {
  std::optional<std::uint64_t> poll;  // right after this poll returns
  std::optional<std::int64_t> week;   // the first poll of this week
  std::optional<PitTicks> time;       // the first wait that reaches this time

  static WatchMark atPoll(std::uint64_t poll) {
    WatchMark m;
    m.poll = poll;
    return m;
  }
  static WatchMark atWeek(std::int64_t week) {
    WatchMark m;
    m.week = week;
    return m;
  }
  static WatchMark atTime(PitTicks time) {
    WatchMark m;
    m.time = time;
    return m;
  }
};

class WatchHost : public Host {
 public:
  static constexpr int kSpeeds = 7;  // 1/4, 1/2, 1, 2, 4, 8, 16 times
  static constexpr int kNormalSpeed = 2;

  // nullptr when no display can be opened.
  static std::unique_ptr<WatchHost> open(WatchOptions options);
  ~WatchHost() override;

  void attach(const Screen& screen, Keyboard& keyboard) override;
  PitTicks now() override;
  void waitUntil(PitTicks until, bool wakeOnKey) override;
  void beforePoll() override;
  void afterPoll(const std::string& key) override;
  void playTone(const ToneSpan& tone) override;
  std::filesystem::path gameFolder() override;
  std::filesystem::path programFolder() override;

  // runGame's onStart: the game being watched.
  void watch(const Game& game);
  // Before each start of the game: the polls, the clock and the scratch folder from nothing.
  void startAgain();
  // Whether the run ended for a jump back (the game is to start again), and forgets it.
  bool takeRestart();

  // The watcher's controls (the window's keys call them too). A jump behind the game, made
  // during the run, ends it (HostEndsRun) for watchRecord to start it again.
  void jump(WatchMark mark, bool pauseThere = false);
  void setSpeed(int index);
  int speed() const;
  void setPaused(bool paused);
  bool paused() const;
  std::uint64_t polls() const;

  struct Impl;

 private:
  explicit WatchHost(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Watches the record until the window closes or the game ends; the jumps back start it again.
int watchRecord(WatchHost& host, bool tutorial);

}  // namespace zf
