// The page's view of the watch: the canvas, the page's clock and sleeps, the bar's commands
// and the figures the bar shows.
#include "host/web/web_watch.h"

#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <string>

#include "frame/state_json.h"
#include "host/present/page_waits.h"
#include "host/sources/key_script.h"
#include "host/watch/scratch_folder.h"
#include "host/watch/watch_core.h"
#include "host/web/web_picture.h"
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
EM_JS(void, zf_watch_status,
      (double poll, double week, double seconds, int paused, int speed, int seeking, int atEnd),
      { Module.zfWatchStatus(poll, week, seconds, paused, speed, seeking, atEnd); });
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

// The bar's operations, as web/watch.js sends them.
enum Op { kPause = 1, kSpeed, kPoll, kWeek, kStep, kSecond, kTime };

// FNV-1a over the screen's pixels as a PPM holds them (red, green, blue), so that a test
// compares the page's screen with a headless run's `--screen NAME.ppm`.
std::string screenHash(const zf::Screen& screen) {
  // On the heap: the page's stack is far smaller than a frame.
  const auto frame = std::make_unique<zf::RgbFrame>();
  screen.render(*frame, true);
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const zf::Rgb p : *frame) {
    for (const int shift : {16, 8, 0}) {
      h = (h ^ ((p >> shift) & 0xFF)) * 0x100000001b3ull;
    }
  }
  static const char* kHex = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, h >>= 4) {
    out[static_cast<std::size_t>(i)] = kHex[h & 0xF];
  }
  return out;
}

double msOf(zf::PitTicks ticks) {
  return static_cast<double>(ticks) * 1000.0 / static_cast<double>(zf::kPitHz);
}

const char* kindName(zf::watch::EventKind kind) {
  switch (kind) {
    case zf::watch::EventKind::kAuctionWon:
      return "auction";
    case zf::watch::EventKind::kLaunch:
      return "launch";
    case zf::watch::EventKind::kWinner:
      break;
  }
  return "winner";
}

std::string timelineJson(const zf::watch::RecordIndex& index) {
  const auto num = [](auto v) { return std::to_string(v); };
  std::string j = "{\"end\":" + num(index.end.poll) + ",\"weeks\":[";
  for (std::size_t i = 0; i < index.weeks.size(); ++i) {
    const auto& w = index.weeks[i];
    j += (i ? "," : "") + std::string("{\"week\":") + num(w.week) + ",\"poll\":" + num(w.at.poll) +
         "}";
  }
  j += "],\"events\":[";
  for (std::size_t i = 0; i < index.events.size(); ++i) {
    const auto& e = index.events[i];
    j += (i ? "," : "") + std::string("{\"kind\":\"") + kindName(e.kind) +
         "\",\"company\":" + num(e.company) + ",\"week\":" + num(e.week) +
         ",\"poll\":" + num(e.at.poll) + ",\"time\":" + num(e.at.time) +
         ",\"byTime\":" + (e.byTime ? "true" : "false") + "}";
  }
  return j + "]}";
}

class PageView : public zf::watch::View {
 public:
  void steer(zf::watch::Core& core) { core_ = &core; }

  zf::PitTicks realNow() override { return zf::ticksOfMs(zf_watch_now_ms()); }

  void idle(zf::PitTicks until) override {
    takeCommands();
    present(false);
    tell();
    const zf::PitTicks now = realNow();
    if (until > now) {
      zf_watch_sleep(msOf(until - now));
    }
  }

  void seeking() override { takeCommands(); }

  void arrived(const zf::Game& game) override {
    present(true);
    tell();
    if (zf_watch_probed() != 0) {
      zf_watch_arrived(static_cast<double>(core_->poll()), zf::stateJson(game.s).c_str(),
                       game.m.screen.textGrid().c_str(), screenHash(game.m.screen).c_str());
    }
  }

  void tone(const zf::ToneSpan& tone) override {
    if (tone.frequency > 0) {
      zf_watch_tone(msOf(tone.start), msOf(tone.end), tone.frequency);
    }
  }

  void attach(const zf::Screen& screen) override {
    screen_ = &screen;
    shownVersion_ = ~0ull;
  }

 private:
  void takeCommands() {
    double value = 0;
    for (int op = zf_watch_command(&value); op >= 0; op = zf_watch_command(&value)) {
      const auto whole = static_cast<std::uint64_t>(value < 0 ? 0 : value);
      switch (op) {
        case kPause:
          core_->setPaused(value != 0);
          break;
        case kSpeed:
          core_->setSpeed(static_cast<int>(value));
          break;
        case kPoll:
          core_->jumpToPoll(whole, core_->paused());
          break;
        case kWeek:
          core_->jumpToWeek(static_cast<std::int64_t>(whole), core_->paused());
          break;
        case kStep:
          core_->stepPoll();
          break;
        case kSecond:
          core_->stepSecond();
          break;
        case kTime:
          core_->jump(zf::watch::Mark::atTime(whole), core_->paused());
          break;
        default:
          break;
      }
    }
  }

  // The frame, when it changed or the blink turned, at the size the canvas has now.
  void present(bool force) {
    if (!screen_) {
      return;
    }
    const bool blinkOn = zf::blinkLit(core_->gameTime());
    if (!force && screen_->version() == shownVersion_ &&
        (screen_->graphicsMode() || blinkOn == shownBlink_) && picture_.fitsCanvas()) {
      return;
    }
    picture_.show(*screen_, blinkOn);
    shownVersion_ = screen_->version();
    shownBlink_ = blinkOn;
  }

  void tell() {
    zf_watch_status(static_cast<double>(core_->poll()), static_cast<double>(core_->week()),
                    msOf(core_->gameTime()) / 1000.0, core_->paused() ? 1 : 0, core_->speed(),
                    core_->seeking() ? 1 : 0, core_->atEnd() ? 1 : 0);
  }

  zf::watch::Core* core_ = nullptr;
  const zf::Screen* screen_ = nullptr;
  zf::WebPicture picture_;
  std::uint64_t shownVersion_ = ~0ull;
  bool shownBlink_ = false;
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
    zf_watch_timeline(timelineJson(index).c_str());
    PageView view;
    watch::Core core(std::move(record), std::move(index), view, scratch.path());
    view.steer(core);
    return core.run();
  } catch (const KeyScriptError& e) {
    zf_watch_refused(e.what());
    return 2;
  } catch (const std::exception& e) {
    zf_watch_refused(e.what());
    return 1;
  }
}

}  // namespace zf
