// Seeking a live game's edge, and again while it is far off.
#include "host/watch/live_follow.h"

#include <chrono>

namespace zf::watch {

Record liveRecord(const std::shared_ptr<net::NetWatchSource>& source) {
  Record record;
  net::NetWatchSource* s = source.get();
  // The three functions hold the bare pointer, so they may be called only while the source lives.
  record.live = LiveGame{source, [s] { s->beforePoll(); }, [s](Key key) { s->afterPoll(key); },
                         [s] { return s->loadFolder(); }};
  return record;
}

std::function<std::uint64_t()> settledOf(const std::shared_ptr<net::NetWatchSource>& source) {
  // `first` lives in the closure, so only its first call waits, up to 300 ms.
  return [s = source.get(), first = true]() mutable {
    const auto wait = std::chrono::milliseconds(first ? 300 : 0);
    first = false;
    return s->takeWhatCame(wait);
  };
}

LiveFollow::LiveFollow(Core& core, std::function<std::uint64_t()> settled)
    : core_(core), settled_(std::move(settled)) {
  core_.polled = [this](const Game&, std::uint64_t) { polled(); };
  const std::uint64_t edge = settled_();
  core_.reachedEdge(edge);
  // The test also keeps the unsigned subtraction from wrapping: an edge of 100 seeks poll 92, an
  // edge of 8 or less plays from the start.
  if (edge > kLiveLag) {
    core_.jumpToPoll(edge - kLiveLag, false);  // from the title on, unseen
  }
}

void LiveFollow::polled() {
  const std::uint64_t edge = settled_();
  core_.reachedEdge(edge);
  if (live_ || core_.seeking()) {
    return;
  }
  // With the edge at 200, poll 151 seeks on to 192, but poll 152 is near enough. Once set, `live_`
  // stays set and no later lag seeks again.
  if (edge > core_.poll() + kLiveLag + kFarBehind) {
    core_.jumpToPoll(edge - kLiveLag, false);
  } else {
    live_ = true;
  }
}

}  // namespace zf::watch
