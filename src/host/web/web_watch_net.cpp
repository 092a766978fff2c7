// The page's view of a live watch: the canvas, WebAudio, the page's clock and sleeps, and the
// watch bar's commands (web/watch.js), with the bar's end at the host's edge.
#include "host/web/web_watch_net.h"

#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "frame/state_json.h"
#include "host/present/page_waits.h"
#include "host/sources/net/net_watch.h"
#include "host/sources/net/write_whole.h"
#include "host/watch/live_follow.h"
#include "host/watch/scratch_folder.h"
#include "host/watch/watch_core.h"
#include "host/web/web_net.h"
#include "host/web/web_watch_show.h"
#include "platform/screen.h"

namespace {

// The page's watch of a record has calls of these names' own; these reach the same bar.
EM_JS(double, zf_live_now_ms, (), { return performance.now(); });
EM_JS(int, zf_live_command, (double* value), {
  const c = Module.zfNextWatchCommand ? Module.zfNextWatchCommand() : null;
  if (!c) return -1;
  HEAPF64[value >> 3] = c.value;
  return c.op;
});
EM_JS(void, zf_live_status,
      (double poll, double week, double seconds, int paused, int speed, int seeking),
      { Module.zfWatchStatus(poll, week, seconds, paused, speed, seeking, 0); });
// The live game's timeline reaches the polls the host has settled; it has no end yet.
EM_JS(void, zf_live_edge, (double edge),
      { Module.zfWatchTimeline(JSON.stringify({end : edge, weeks : [], events : []})); });
EM_JS(void, zf_live_tone, (double startMs, double endMs, int hz),
      { Module.zfPlayTone(startMs, endMs, hz); });
EM_ASYNC_JS(void, zf_live_sleep, (double ms), { await Module.zfSleep(ms); });

constexpr zf::PitTicks kFrame = zf::kPitHz / 60;

double msOf(zf::PitTicks ticks) {
  return static_cast<double>(ticks) * 1000.0 / static_cast<double>(zf::kPitHz);
}

class LivePageView : public zf::watch::View {
 public:
  LivePageView(zf::watch::RecordIndex& shown, zf::net::NetWatchSource& source)
      : shown_(shown), source_(source) {}
  void steer(zf::watch::Core& core) { core_ = &core; }

  zf::PitTicks realNow() override { return zf::ticksOfMs(zf_live_now_ms()); }

  void idle(zf::PitTicks until) override {
    // The edge moves on while the watch is paused or behind, where no poll asks for it.
    shown_.end.poll = source_.takeWhatCame(std::chrono::milliseconds(0));
    takeCommands();
    present(false);
    tell();
    const zf::PitTicks now = realNow();
    if (until > now) {
      zf_live_sleep(msOf(until - now));
    }
  }

  // The page's event loop has its turn now and then while the game so far is sought, so that
  // the socket takes what the host sends meanwhile: a host whose game ends gives its watchers
  // a moment only, and a watcher that does not read then misses the host's last word.
  void seeking() override {
    takeCommands();
    const zf::PitTicks now = realNow();
    if (now - lastTurn_ >= kTurnEvery) {
      lastTurn_ = now;
      zf_live_sleep(0);
    }
  }

  void arrived(const zf::Game&) override {
    present(true);
    tell();
  }

  void tone(const zf::ToneSpan& tone) override {
    if (tone.frequency > 0) {
      zf_live_tone(msOf(tone.start), msOf(tone.end), tone.frequency);
    }
  }

  void attach(const zf::Screen& screen) override { frame_.attach(screen); }

 private:
  // As the window's watch takes its keys: End (a poll at or past the edge the bar was told)
  // goes back to the host's edge, live; the rest steer the core as a record's bar does.
  void takeCommands() {
    double value = 0;
    for (int op = zf_live_command(&value); op >= 0; op = zf_live_command(&value)) {
      const auto whole = static_cast<std::uint64_t>(value < 0 ? 0 : value);
      const std::uint64_t edge = shown_.end.poll;
      if (op == zf::web::kPoll && toldEdge_ > 0 && whole >= toldEdge_ &&
          edge > zf::watch::kLiveLag) {
        core_->jumpToPoll(edge - zf::watch::kLiveLag, false);
      } else {
        zf::web::applyWatchCommand(*core_, op, value, core_->paused());
      }
    }
  }

  void present(bool force) { frame_.present(core_->gameTime(), force); }

  void tell() {
    if (shown_.end.poll != toldEdge_) {
      toldEdge_ = shown_.end.poll;
      zf_live_edge(static_cast<double>(toldEdge_));
    }
    zf_live_status(static_cast<double>(core_->poll()), static_cast<double>(core_->week()),
                   msOf(core_->gameTime()) / 1000.0, core_->paused() ? 1 : 0, core_->speed(),
                   core_->seeking() ? 1 : 0);
  }

  static constexpr zf::PitTicks kTurnEvery = zf::kPitHz / 20;
  zf::PitTicks lastTurn_ = 0;
  zf::watch::RecordIndex& shown_;
  zf::net::NetWatchSource& source_;
  zf::watch::Core* core_ = nullptr;
  std::uint64_t toldEdge_ = 0;
  zf::web::WatchFrame frame_;
};

// How far the host has settled the game, as the live follow asks (watch::settledOf, with the
// page's socket). The game so far comes in a burst as the watcher is let in, and the page's
// socket takes messages only while the page's events have their turn: at the first look it is
// taken until it grows, over a quarter of a second, by less than the live follow lets a watch
// fall behind (a live game in a window grows by a dozen polls or some dozens; a second at
// most: the live follow seeks on from there while the watch is far behind), so that the
// watch seeks to the edge at once rather than deciding it is live halfway there.
std::function<std::uint64_t()> pageSettled(const std::shared_ptr<zf::net::NetWatchSource>& source) {
  using Clock = std::chrono::steady_clock;
  using std::chrono::milliseconds;
  return [s = source.get(), first = true]() mutable {
    if (!first) {
      return s->takeWhatCame(milliseconds(0));
    }
    first = false;
    std::uint64_t edge = s->takeWhatCame(milliseconds(300));
    const auto until = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < until) {
      std::uint64_t more = edge;
      for (const auto end = Clock::now() + milliseconds(250); Clock::now() < end;) {
        more = s->takeWhatCame(std::chrono::duration_cast<milliseconds>(end - Clock::now()) +
                               milliseconds(1));
      }
      if (more < edge + zf::watch::kFarBehind) {
        return more;
      }
      edge = more;
    }
    return edge;
  };
}

}  // namespace

namespace zf {

bool pageAsksToWatchNetworkGame() { return !pageParam("watch-net").empty(); }

int watchNetworkGameOnPage() {
  const std::filesystem::path pageFolder = "/data";
  const auto waiting = std::make_shared<std::function<void()>>();
  bool watched = false;  // the watch plays
  std::string lastWord;
  std::shared_ptr<net::NetWatchSource> source;
  try {
    net::NetWatchOptions n;
    n.address = pageParam("watch-net");
    n.code = pageJoinCode();
    n.gameFolder = pageFolder;
    n.waiting = waiting;
    n.notice = [&watched, &lastWord](const std::string& text) {
      if (watched) {
        lastWord = text;  // the watch's last word
      }
      tellPage(text);
    };
    source = net::startWatching(std::move(n));
  } catch (const std::exception& e) {
    tellPageRefusal(e.what());
    return 1;
  }
  try {
    const watch::ScratchFolder scratch(pageFolder);
    watch::RecordIndex shown;  // the timeline, as far as the host has settled the game
    LivePageView view(shown, *source);
    watch::Core core(watch::liveRecord(source), watch::RecordIndex{}, view, scratch.path());
    view.steer(core);
    *waiting = [&view] { view.idle(view.realNow() + kFrame); };
    watched = true;
    const watch::LiveFollow follow(core, pageSettled(source));
    // The state the watch ends in, kept as the page's network game keeps its own (the page's
    // test compares it with the players'): after the host's last poll when the host's game
    // ended (the watched game has begun the next one meanwhile, waiting for its keys), else
    // where the watched game stopped (the stop key, as the players' games stopped).
    std::string atEdge;
    std::uint64_t atEdgePoll = 0;
    core.polled = [&, follows = core.polled](const Game& game, std::uint64_t poll) {
      follows(game, poll);
      if (!core.seeking() && poll == source->covered()) {
        atEdge = stateJson(game.s);
        atEdgePoll = poll;
      }
    };
    core.ended = [&](const Game& game) {
      const bool hostEnded = !lastWord.empty() && atEdgePoll == source->covered();
      net::writeWhole(kPageState, hostEnded ? atEdge : stateJson(game.s));
    };
    const int status = core.run();
    watched = false;
    *waiting = nullptr;
    // The host's game ended (its goodbye) or the watched game stopped as the host's did (the
    // stop key); else the watch ended early: the host gone, a message no watcher takes.
    if (!lastWord.empty() && lastWord.find(": the game ended (") == std::string::npos) {
      tellPageRefusal(lastWord);
      return 1;
    }
    tellPage((lastWord.empty() ? std::string("the watched game ended") : lastWord) + "; " +
             std::to_string(source->weeksMatched()) +
             " week ends watched, each equal to the hosting machine's");
    return status;
  } catch (const std::exception& e) {
    watched = false;
    *waiting = nullptr;
    tellPageRefusal(e.what());
    return 1;
  }
}

}  // namespace zf
