// The page's view of the watch: the canvas, the page's clock and sleeps, the bar's commands
// and the figures the bar shows.
#include "host/web/web_watch.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "frame/state_json.h"
#include "host/present/page_waits.h"
#include "host/sources/key_script.h"
#include "host/watch/scratch_folder.h"
#include "host/watch/watch_core.h"
#include "host/web/web_watch_show.h"
#include "host/web/web_watch_snapshots.h"
#include "host/web/web_watch_told.h"
#include "platform/screen.h"

namespace {

EM_JS(double, zf_watch_now_ms, (), { return performance.now(); });
// The bar's next command (web/watch.js): its operation, or -1 when none waits.
EM_JS(int, zf_watch_command, (double* value), {
  const c = Module.zfNextWatchCommand ? Module.zfNextWatchCommand() : null;
  if (!c) return -1;
  HEAPF64[value >> 3] = c.value;
  return c.op;
});
// Where the watch stands, and each company's last keys (the newest last).
EM_JS(void, zf_watch_status,
      (double poll, double week, double seconds, int paused, int speed, int seeking, int atEnd,
       const char* keys1, const char* keys2),
      {
        Module.zfWatchStatus(poll, week, seconds, paused, speed, seeking, atEnd,
                             UTF8ToString(keys1), UTF8ToString(keys2));
      });
EM_JS(void, zf_watch_timeline, (const char* json), { Module.zfWatchTimeline(UTF8ToString(json)); });
EM_JS(void, zf_watch_refused, (const char* why), { Module.zfWatchRefused(UTF8ToString(why)); });
// For the page's tests: what a jump arrived at, when the test asks for it.
EM_JS(int, zf_watch_probed, (), { return Module.zfWatchArrived ? 1 : 0; });
EM_JS(void, zf_watch_arrived, (double poll, const char* state, const char* text, const char* hash),
      {
        Module.zfWatchArrived(poll, UTF8ToString(state), UTF8ToString(text), UTF8ToString(hash));
      });
EM_JS(void, zf_watch_tone, (double startMs, double endMs, int hz),
      { Module.zfPlayTone(startMs, endMs, hz); });
EM_ASYNC_JS(void, zf_watch_sleep, (double ms), { await Module.zfSleep(ms); });

// Snapshots are kept this many weeks apart: a jump plays on a week or two at most.
constexpr std::int64_t kWeeksApart = 2;

double msOf(zf::PitTicks ticks) {
  return static_cast<double>(ticks) * 1000.0 / static_cast<double>(zf::kPitHz);
}

class PageView : public zf::watch::View {
 public:
  void steer(zf::watch::Core& core, const std::filesystem::path& folder) {
    core_ = &core;
    folder_ = folder.string();
  }

  zf::PitTicks realNow() override { return zf::ticksOfMs(zf_watch_now_ms()); }

  void idle(zf::PitTicks until) override {
    takeCommands();
    present(false);
    tell();
    if (startPass()) {
      return;  // on at once, unseen, to the record's end
    }
    keepSnapshotIfDue();
    const zf::PitTicks now = realNow();
    if (until > now) {
      zf_watch_sleep(msOf(until - now));
    }
  }

  void seeking() override {
    if (zf::snapshots::pass() != zf::snapshots::Pass::kUnderWay) {
      takeCommands();
    }
    keepSnapshotIfDue();
  }

  void arrived(const zf::Game& game) override {
    if (zf::snapshots::pass() == zf::snapshots::Pass::kUnderWay) {
      endPass();
    }
    present(true);
    tell();
    if (zf_watch_probed() != 0) {
      zf_watch_arrived(static_cast<double>(core_->poll()), zf::stateJson(game.s).c_str(),
                       game.m.screen.textGrid().c_str(),
                       zf::web::screenHash(game.m.screen).c_str());
    }
  }

  // The record's run ended the game before its end was reached (the game was quit): the pass
  // is over, and the watch goes back to the start.
  void runEnded() {
    if (zf::snapshots::pass() == zf::snapshots::Pass::kUnderWay) {
      endPass();
    }
  }

  void tone(const zf::ToneSpan& tone) override {
    if (tone.frequency > 0) {
      zf_watch_tone(msOf(tone.start), msOf(tone.end), tone.frequency);
    }
  }

  void attach(const zf::Screen& screen) override { frame_.attach(screen); }

 private:
  void takeCommands() {
    double value = 0;
    for (int op = zf_watch_command(&value); op >= 0; op = zf_watch_command(&value)) {
      restoreFor(op, value);
      zf::web::applyWatchCommand(*core_, op, value, core_->paused());
    }
  }

  // --- Snapshots. As the page opens, the record is played through once, unseen, keeping a
  // snapshot every few weeks; then the watch stands at its start again. A jump whose nearest
  // snapshot before its mark is nearer than where the watch stands goes on from there.
  bool startPass() {
    using zf::snapshots::Pass;
    if (zf::snapshots::pass() != Pass::kNotYet || !core_->game()) {
      return false;
    }
    const zf::watch::Moment end = core_->index().end;
    if (end.time == 0) {
      zf::snapshots::setPass(Pass::kDone);
      return false;
    }
    if (zf::snapshots::keep(core_->poll(), core_->gameTime(), core_->week(), folder_)) {
      takePending();  // back at the start, the pass done
      return false;
    }
    if (zf::snapshots::count() == 0) {
      zf::snapshots::setPass(Pass::kDone);  // none could be kept: every jump plays from the start
      return false;
    }
    zf::snapshots::setPass(Pass::kUnderWay);
    core_->jump(zf::watch::Mark::atTime(end.time), false);
    return true;
  }

  [[noreturn]] void endPass() {
    zf::snapshots::setPass(zf::snapshots::Pass::kDone);
    zf::snapshots::restore(0, {});
  }

  void keepSnapshotIfDue() {
    const int n = zf::snapshots::count();
    if (zf::snapshots::pass() == zf::snapshots::Pass::kNotYet || n == 0 || !core_->game()) {
      return;
    }
    if (core_->week() < zf::snapshots::weekOf(n - 1) + kWeeksApart ||
        core_->poll() <= zf::snapshots::pollOf(n - 1)) {
      return;
    }
    if (zf::snapshots::keep(core_->poll(), core_->gameTime(), core_->week(), folder_)) {
      takePending();
    }
  }

  // Brought back to a snapshot: what the bar asked for then is done from here.
  void takePending() {
    const zf::snapshots::Pending p = zf::snapshots::pending();
    if (p.op < 0) {
      return;
    }
    core_->setSpeed(p.speed);
    core_->setPaused(p.paused);
    zf::web::applyWatchCommand(*core_, p.op, p.value, p.paused);
  }

  // A jump to a poll, a week or a time goes on from the latest snapshot before its mark, when
  // that is nearer than where the watch stands (or the mark is behind). Short of the record's
  // end, a mark past it is the end, as the core takes it; from the end on, the core steps.
  void restoreFor(int op, double value) {
    if (zf::snapshots::pass() != zf::snapshots::Pass::kDone) {
      return;
    }
    const auto whole = static_cast<std::uint64_t>(value < 0 ? 0 : value);
    const zf::watch::Moment end = core_->index().end;
    const bool pastEnd = core_->gameTime() >= end.time;
    zf::watch::Mark mark;
    if (op == zf::web::kPoll || op == zf::web::kWeek) {
      const std::uint64_t poll =
          op == zf::web::kPoll
              ? whole
              : zf::watch::weekStart(core_->index(), static_cast<std::int64_t>(whole)).poll;
      if (poll == 0 || (poll > end.poll && pastEnd)) {
        return;
      }
      mark = poll > end.poll ? zf::watch::Mark::atTime(end.time) : zf::watch::Mark::atPoll(poll);
    } else if (op == zf::web::kTime && whole > 0 && (whole <= end.time || !pastEnd)) {
      mark = zf::watch::Mark::atTime(std::min(whole, end.time));
    } else {
      return;
    }
    const int which = zf::snapshots::toGoOnFrom(*core_, mark);
    if (which < 0) {
      return;
    }
    zf::snapshots::restore(which, {op, value, core_->paused(), core_->speed()});
  }

  void present(bool force) { frame_.present(core_->gameTime(), force); }

  void tell() {
    zf_watch_status(static_cast<double>(core_->poll()), static_cast<double>(core_->week()),
                    msOf(core_->gameTime()) / 1000.0, core_->paused() ? 1 : 0, core_->speed(),
                    core_->seeking() ? 1 : 0, core_->atEnd() ? 1 : 0, core_->lastKeys(1).c_str(),
                    core_->lastKeys(2).c_str());
  }

  zf::watch::Core* core_ = nullptr;
  std::string folder_;  // the watched game's
  zf::web::WatchFrame frame_;
};

}  // namespace

namespace zf {

int watchOnPage(const std::string& file) {
  // The page's own folder holds its pictures; the watched game plays in a scratch folder.
  const std::filesystem::path pageFolder = "/data";
  try {
    watch::ScratchFolder scratch(pageFolder);
    watch::Record record = watch::loadRecord(file, pageFolder);
    watch::RecordIndex index = watch::indexRecord(record, scratch.path());
    zf_watch_timeline(web::timelineJson(index).c_str());
    PageView view;
    watch::Core core(std::move(record), std::move(index), view, scratch.path());
    view.steer(core, scratch.path());
    const int status = core.run();
    view.runEnded();
    return status;
  } catch (const KeyScriptError& e) {
    zf_watch_refused(e.what());
    return 2;
  } catch (const std::exception& e) {
    zf_watch_refused(e.what());
    return 1;
  }
}

}  // namespace zf
