// The watchers' threads: each sends its watcher the game so far, then every poll as it is
// settled, and drops the watcher that falls behind, goes away or sends anything but goodbye.
#include "host/sources/net/gallery.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace zf::net {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What is kept for watchers who come late: a long game's keys are a few megabytes at most,
// but a player who loads the saved game again and again would add 64 KiB each time.
constexpr std::size_t kMostBytesKept = 64 * 1024 * 1024;
// A watcher whose connection has not taken what was sent for this long, or who is this many
// entries behind, has stopped reading or cannot keep up: it is dropped.
constexpr milliseconds kLongestBacklog(3000);
constexpr std::size_t kMostEntriesBehind = 1 << 18;
// What the system holds for a watcher beyond what it has taken: with the larger buffers the
// system would give, a watcher that stopped reading could take a whole game unread, and the
// rule above would never see it.
constexpr int kWatcherSendBuffer = 32 * 1024;
// How often a watcher's thread looks at its connection while nothing new comes.
constexpr milliseconds kLook(10);
constexpr std::size_t kMostNotices = 32;
// A word at least this often, so a watcher of a game that is waiting knows the host is there.
constexpr milliseconds kKeepAlive(2000);

}  // namespace

Gallery::Gallery(int limit) : limit_(std::clamp(limit, 0, kMostWatchers)) {}

Gallery::~Gallery() {
  // A game that ended is shown to its end: the watchers are given a moment for the last keys.
  const auto until = Clock::now() + milliseconds(1000);
  while (Clock::now() < until) {
    {
      std::lock_guard lock(mutex_);
      if (!ended_ || std::all_of(watchers_.begin(), watchers_.end(),
                                 [](const Watcher& w) { return w.done->load(); })) {
        break;
      }
    }
    changed_.notify_all();
    std::this_thread::sleep_for(milliseconds(5));
  }
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (door_.joinable()) {
    door_.join();
  }
  for (Watcher& w : watchers_) {
    w.thread.join();
  }
}

void Gallery::add(Entry entry, std::size_t bytes) {
  if (full_) {
    return;
  }
  bytesKept_ += bytes;
  if (bytesKept_ > kMostBytesKept) {
    full_ = true;
    entries_.clear();
    entries_.shrink_to_fit();
    return;
  }
  entries_.push_back(std::move(entry));
}

void Gallery::settled(std::uint64_t poll, const std::vector<Keystroke>& keys) {
  {
    std::lock_guard lock(mutex_);
    for (const Keystroke& k : keys) {
      add(KeyAt{poll, k}, sizeof(KeyAt));
    }
    covered_ = std::max(covered_, poll);
  }
  changed_.notify_all();
}

void Gallery::savedGame(const SavedGameCopy& copy) {
  {
    std::lock_guard lock(mutex_);
    add(copy, sizeof copy + copy.bytes.size());
  }
  changed_.notify_all();
}

void Gallery::weekHash(const WeekHash& hash) {
  {
    std::lock_guard lock(mutex_);
    add(hash, sizeof hash);
  }
  changed_.notify_all();
}

void Gallery::ended(const std::string& why) {
  {
    std::lock_guard lock(mutex_);
    if (ended_) {
      return;
    }
    ended_ = true;
    endReason_ = why;
  }
  changed_.notify_all();
}

int Gallery::watching() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(watchers_.begin(), watchers_.end(),
                                        [](const Watcher& w) { return !w.done->load(); }));
}

void Gallery::keepDoor(std::function<void(const std::atomic<bool>& stop)> job) {
  door_ = std::thread([this, job = std::move(job)] { job(stop_); });
}

bool Gallery::admit(Link link, const std::string& from) {
  std::lock_guard lock(mutex_);
  // Threads of watchers that left are gone before a new one starts.
  for (auto it = watchers_.begin(); it != watchers_.end();) {
    if (it->done->load()) {
      it->thread.join();
      it = watchers_.erase(it);
    } else {
      ++it;
    }
  }
  if (stop_ || full_ || ended_ || static_cast<int>(watchers_.size()) >= limit_) {
    return false;
  }
  Watcher& w = watchers_.emplace_back();
  w.thread = std::thread([this, from, done = w.done, l = std::move(link)]() mutable {
    serve(l, from);
    *done = true;
  });
  return true;
}

void Gallery::tell(const std::string& text) {
  std::lock_guard lock(noticesMutex_);
  if (notices_.size() < kMostNotices) {
    notices_.push_back(text);
  }
}

std::vector<std::string> Gallery::takeNotices() {
  std::lock_guard lock(noticesMutex_);
  return std::exchange(notices_, {});
}

void Gallery::serve(Link& link, const std::string& from) {
#if !defined(__EMSCRIPTEN__) && !defined(ZIMBRO_WITHOUT_NET)
  link.limitSendBuffer(kWatcherSendBuffer);
#endif
  std::size_t next = 0;
  std::uint64_t sentCovered = 0;
  std::optional<Clock::time_point> backlogSince;
  auto lastSent = Clock::now();
  {
    std::lock_guard lock(mutex_);
    tell("a watcher at " + from + " is watching from poll " + std::to_string(covered_));
  }
  try {
    for (;;) {
      std::vector<Entry> batch;
      std::uint64_t covered = 0;
      bool over = false;
      std::string why;
      std::size_t behind = 0;
      {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, kLook, [&] {
          return stop_ || full_ || entries_.size() > next || covered_ > sentCovered || ended_;
        });
        if (stop_ || full_) {
          lock.unlock();
          link.close(stop_ ? "the hosting machine has ended" : "the game is too long to watch");
          return;
        }
        behind = entries_.size() - next;
        if (!link.queued()) {
          batch.assign(entries_.begin() + static_cast<std::ptrdiff_t>(next), entries_.end());
          next = entries_.size();
          covered = covered_;
          over = ended_;
          why = endReason_;
        }
      }
      if (link.queued()) {
        // Its connection has not taken what went before: nothing more is queued for it.
        const auto now = Clock::now();
        backlogSince = backlogSince.value_or(now);
        if (now - *backlogSince >= kLongestBacklog || behind > kMostEntriesBehind) {
          // Told first: the goodbye waits for a connection that takes nothing.
          tell("dropped the watcher at " + from + ": it fell behind the game");
          link.close("it fell behind the game");
          return;
        }
        link.flush(kLook);  // a moment for it to take them, rather than spin
      } else {
        backlogSince.reset();
        std::vector<KeyAt> keys;
        const auto sendKeys = [&](std::uint64_t coveredTo) {
          link.send(Keys{std::max(sentCovered, coveredTo), keys});
          sentCovered = std::max(sentCovered, coveredTo);
          keys.clear();
        };
        for (Entry& e : batch) {
          if (auto* key = std::get_if<KeyAt>(&e)) {
            if (keys.size() == kMaxKeysPerMessage) {
              sendKeys(keys.back().poll - 1);
            }
            keys.push_back(*key);
          } else {
            if (!keys.empty()) {
              sendKeys(keys.back().poll - 1);
            }
            if (auto* copy = std::get_if<SavedGameCopy>(&e)) {
              link.send(*copy);
            } else {
              link.send(std::get<WeekHash>(e));
            }
          }
        }
        if (!keys.empty() || covered > sentCovered || Clock::now() - lastSent >= kKeepAlive) {
          sendKeys(covered);
          lastSent = Clock::now();
        }
        if (over) {
          link.close(why);
          tell("the watcher at " + from + " was shown the game's end");
          return;
        }
      }
      // A watcher types nothing: anything it sends but its goodbye ends its watching.
      if (auto m = link.receive(milliseconds(0))) {
        if (auto* bye = std::get_if<Bye>(&*m)) {
          tell("the watcher at " + from + " left (" + bye->reason + ")");
        } else {
          link.close("a watcher sends nothing");
          tell("dropped the watcher at " + from + ": it sent a " + messageName(*m) +
               " message, and a watcher sends nothing");
        }
        return;
      }
    }
  } catch (const LinkLost& e) {
    tell("the watcher at " + from + " left (" + e.what() + ")");
  }
}

}  // namespace zf::net
