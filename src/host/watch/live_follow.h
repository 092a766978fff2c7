// Watching a game as it is played (a network game's watcher): the game so far is sought at
// once, unseen and at headless speed, then played at the game's own pace a few polls behind
// the polls the host has settled. A watcher that came late is still behind once there (the
// host played on meanwhile), so it seeks again until it is close: from then on it is live.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "host/sources/net/net_watch.h"
#include "host/watch/watch_core.h"

namespace zf::watch {

// A network game's watcher as the watch core plays it: its source, and the polls the host
// has settled so far (the game so far waited for a moment at the first look, as it comes at
// once when the watcher is let in; at once afterwards).
Record liveRecord(const std::shared_ptr<net::NetWatchSource>& source);
std::function<std::uint64_t()> settledOf(const std::shared_ptr<net::NetWatchSource>& source);

// Watched this many polls behind the settled ones, so that the next keys are there before
// the game needs them; sought again while more than kFarBehind polls further behind.
inline constexpr std::uint64_t kLiveLag = 8;
inline constexpr std::uint64_t kFarBehind = 40;

class LiveFollow {
 public:
  // `settled` says how far the host has settled the game (asked before the core runs and
  // after every poll); the core's timeline reaches as far.
  LiveFollow(Core& core, std::function<std::uint64_t()> settled);
  // Live: caught up, the watcher plays the game as it comes.
  bool live() const { return live_; }

 private:
  void polled();
  Core& core_;
  std::function<std::uint64_t()> settled_;
  bool live_ = false;
};

}  // namespace zf::watch
