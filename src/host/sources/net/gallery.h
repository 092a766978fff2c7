// The hosting machine's watchers. Every poll's keys as they went into the buffer (both
// companies', and the computer's for a peer that was lost), the saved game the menu loads and
// the week hashes are kept from the game's start, so that a watcher who comes late plays the
// game so far first; each watcher is sent them by a thread of its own, so a slow or silent
// watcher never holds up the game: one that falls behind or goes away is dropped.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "host/sources/net/link.h"
#include "host/sources/net/message.h"

namespace zf::net {

inline constexpr int kDefaultWatchers = 4;
inline constexpr int kMostWatchers = 64;

class Gallery {
 public:
  explicit Gallery(int limit);
  ~Gallery();
  Gallery(const Gallery&) = delete;
  Gallery& operator=(const Gallery&) = delete;

  int limit() const { return limit_; }

  // --- The game's thread; none of these waits for a watcher.
  // The keys that went into the buffer before `poll`: poll `poll` is settled.
  void settled(std::uint64_t poll, const std::vector<Keystroke>& keys);
  void savedGame(const SavedGameCopy& copy);
  void weekHash(const WeekHash& hash);
  // The game is over: each watcher is sent what is left and a goodbye with the reason.
  void ended(const std::string& why);

  // --- The door's. A watcher whose proof held: false when the gallery is full (the caller
  // refuses it).
  bool admit(Link link, const std::string& from);
  // Runs `job` (the door, open for watchers) on a thread of its own until the gallery goes;
  // `stop` is set then.
  void keepDoor(std::function<void(const std::atomic<bool>& stop)> job);
  // Watchers being served now.
  int watching() const;

  // What the watchers' threads and the door's have to tell the hosting player, kept for the
  // game's thread (a window is told only from it); at most a few dozen wait.
  void tell(const std::string& text);
  std::vector<std::string> takeNotices();

 private:
  using Entry = std::variant<KeyAt, SavedGameCopy, WeekHash>;
  struct Watcher {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
  };
  void add(Entry entry, std::size_t bytes);
  void serve(Link& link, const std::string& from);

  const int limit_;
  std::mutex noticesMutex_;
  std::vector<std::string> notices_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Entry> entries_;
  std::size_t bytesKept_ = 0;
  bool full_ = false;  // the game outgrew what is kept: no watcher can follow it any more
  std::uint64_t covered_ = 0;
  bool ended_ = false;
  std::string endReason_;
  std::atomic<bool> stop_{false};
  std::list<Watcher> watchers_;
  std::thread door_;
};

}  // namespace zf::net
