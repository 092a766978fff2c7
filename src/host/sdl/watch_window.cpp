// The watch's view in an SDL window: the picture, the bar, the sound, the sleeps, and the
// watcher's keys and clicks turned into the core's controls.
#include "host/sdl/watch_window.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "host/present/numeric_locale.h"
#include "host/sdl/sdl_parts.h"
#include "host/sdl/watch_bar.h"
#include "host/sdl/watch_controls.h"
#include "host/watch/live_follow.h"
#include "host/watch/scratch_folder.h"
#include "host/watch/watch_core.h"

namespace zf::sdl {
namespace {

// The shortest time between two unforced draws.
constexpr PitTicks kFrame = kPitHz / 60;
// Unforced title changes come at most four times a second.
constexpr PitTicks kTitlePeriod = kPitHz / 4;

// The window and the core need each other, so they are joined in two steps: the core is built on
// the window, then watching() hands the window its core. Drawing, titles and input all go through
// core_, bar_ and controls_, so watching() must come before the core runs.
class WatchWindow : public watch::View {
 public:
  // Without a sound device audio_ stays null and each use tests for that; the picture does not
  // depend on it.
  explicit WatchWindow(std::unique_ptr<Video> video) : video_(std::move(video)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      audio_ = Audio::open(clock_);
    }
    if (!audio_) {
      std::cerr << "zimbro: no audio device; the record plays silently\n";
    }
  }
  // The audio closes before the video, and both before watchIn calls SDL_Quit.
  ~WatchWindow() override {
    audio_.reset();
    video_.reset();
  }

  void watching(watch::Core& core) {
    core_ = &core;
    bar_ = std::make_unique<WatchBar>(core.index());
    controls_ = std::make_unique<WatchControls>(core);
  }

  PitTicks realNow() override { return clock_.real(); }

  // Draws what is due, takes the waiting events, sleeps if there were none, and draws again. It
  // can return long before `until`: at once after an event, so that the core can act on it, and
  // otherwise after one sleep.
  void idle(PitTicks until) override {
    show(false);
    SDL_Event e;
    bool took = false;
    while (SDL_PollEvent(&e)) {
      handle(e);
      took = true;
    }
    const PitTicks real = clock_.real();
    if (!took && until > real) {
      PitTicks wake = until;
      if (screen_) {
        if (auto redraw = video_->nextRedraw(*screen_, real)) {
          // The sleep ends early for a change on the screen, but not before a frame has passed
          // since the last draw, as show() would refuse to draw sooner.
          wake = std::min(wake, std::max(*redraw, lastPresent_ + kFrame));
        }
      }
      // Rounded up, so that a sleep of less than a millisecond is no busy wait.
      const PitTicks ms = wake > real ? ((wake - real) * 1000 + kPitHz - 1) / kPitHz : 0;
      // No sleep lasts over 100 ms, however far off `until` is, so input, bar and title are looked
      // at again soon. Taking the minimum before the cast also keeps a long wait within an int.
      if (ms > 0 && SDL_WaitEventTimeout(&e, static_cast<int>(std::min<PitTicks>(ms, 100)))) {
        handle(e);
        while (SDL_PollEvent(&e)) {
          handle(e);
        }
      }
    }
    show(false);
  }

  // Keys and clicks still work during a seek, but unless one of them forces a draw only the title
  // is kept up.
  void seeking() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      handle(e);
    }
    retitle(false);
  }

  // Forced, so the place reached is seen without waiting out the frame limit.
  void arrived(const Game&) override { show(true); }

  void tone(const ToneSpan& t) override {
    if (audio_) {
      audio_->add(t);
    }
  }

  // Only the address is kept, so the screen must stay alive while it is attached. Until the first
  // one, show() sets the title alone.
  void attach(const Screen& screen) override { screen_ = &screen; }

 private:
  void show(bool now);
  void drawBar(bool whole);
  void retitle(bool now);
  void handle(const SDL_Event& e);
  void click(int x, int y);

  Clock clock_;
  std::unique_ptr<Video> video_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<WatchBar> bar_;
  watch::Core* core_ = nullptr;
  std::unique_ptr<WatchControls> controls_;
  const Screen* screen_ = nullptr;
  PitTicks lastPresent_ = 0, lastTitle_ = 0;
  std::string title_;
  // The bar scaled to the window's strip, kept as a member so that its memory is reused from draw
  // to draw.
  std::vector<Rgb> staging_;
};

void WatchWindow::show(bool now) {
  const PitTicks real = clock_.real();
  if (!screen_ || (!now && real - lastPresent_ < kFrame)) {
    retitle(now);
    return;
  }
  // A forced draw presents even when the screen has no redraw due.
  if (auto redraw = video_->nextRedraw(*screen_, real); now || (redraw && *redraw <= real)) {
    video_->present(*screen_, real);
  }
  // Noted even when the picture was not due, because the frame limit covers the bar as well.
  lastPresent_ = real;
  drawBar(video_->presentedWhole());
  retitle(now);
}

void WatchWindow::drawBar(bool whole) {
  BarState s;
  s.poll = core_->poll();
  s.week = core_->week();
  s.speed = core_->speed();
  s.paused = core_->paused();
  s.seeking = core_->seeking();
  s.ended = core_->atEnd();
  s.entry = controls_->entry();
  const watch::RecordIndex& index = core_->index();
  s.endPoll = index.end.poll;
  // The count is not drawn itself. It makes the state differ when a live game gains a week or an
  // event, so that the bar is drawn again.
  s.marks = index.weeks.size() + index.events.size();
  s.showKeys = controls_->showKeys();
  // Hidden keys stay out of the state, so that new ones do not cause needless redraws.
  if (s.showKeys) {
    s.keys[0] = core_->lastKeys(1);
    s.keys[1] = core_->lastKeys(2);
  }
  const SDL_Rect area = video_->barArea();
  // draw() has to stay first in the test: it must run even when `whole` is set, or the pixels
  // copied below would be stale.
  if ((!bar_->draw(s) && !whole) || area.w <= 0 || area.h <= 0) {
    return;
  }
  // Fetched anew for each draw, since SDL invalidates the surface when the window is resized.
  SDL_Surface* surface = SDL_GetWindowSurface(video_->window());
  if (!surface) {
    return;
  }
  // Each pixel of the window's strip takes the bar's pixel under it.
  staging_.resize(static_cast<std::size_t>(area.w) * area.h);
  const std::vector<Rgb>& from = bar_->pixels();
  for (int y = 0; y < area.h; ++y) {
    // The division rounds down, so the row stays below kBarRows: in a strip 48 high, y = 47 gives
    // 47 * 24 / 48 = 23, the last row.
    const Rgb* row = from.data() + static_cast<std::size_t>(y * kBarRows / area.h) * kBarWidth;
    Rgb* out = staging_.data() + static_cast<std::size_t>(y) * area.w;
    for (int x = 0; x < area.w; ++x) {
      out[x] = row[x * kBarWidth / area.w];
    }
  }
  // The surface borrows staging_'s memory and does not copy it, so the buffer must not be resized
  // before the surface is freed.
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(staging_.data(), area.w, area.h, 32,
                                                            area.w * static_cast<int>(sizeof(Rgb)),
                                                            SDL_PIXELFORMAT_RGB888);
  if (!picture) {
    return;
  }
  // A copy, because SDL_BlitSurface writes the clipped rectangle back into it.
  SDL_Rect to = area;
  SDL_BlitSurface(picture, nullptr, surface, &to);
  SDL_FreeSurface(picture);
  SDL_Rect visible{0, 0, surface->w, surface->h}, sent;
  // Only the part of the strip that lies on the window's surface is sent.
  if (SDL_IntersectRect(&area, &visible, &sent)) {
    SDL_UpdateWindowSurfaceRects(video_->window(), &sent, 1);
  }
}

void WatchWindow::retitle(bool now) {
  const PitTicks real = clock_.real();
  if (!now && real - lastTitle_ < kTitlePeriod) {
    return;
  }
  lastTitle_ = real;
  std::string t = "Zimbro Fandle - watching: ";
  if (core_->seeking()) {
    t += "seeking";
  } else {
    t += "week " + std::to_string(core_->week()) + ", poll " + std::to_string(core_->poll()) +
         ", speed " + watch::speedOf(core_->speed()).name + (core_->paused() ? ", paused" : "") +
         (core_->atEnd() ? ", end" : "");
  }
  if (!controls_->entry().empty()) {
    t += (controls_->entry()[0] == 'p' ? " - jump to poll " : " - jump to week ") +
         controls_->entry().substr(1) + "_";
  }
  // The window system is asked only when the words have changed.
  if (t != title_) {
    title_ = t;
    video_->setTitle(t);
  }
}

void WatchWindow::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      // Thrown so that it leaves through idle() or seeking(), whichever was taking events, and
      // unwinds out of their caller too.
      throw HostEndsRun{};
    case SDL_WINDOWEVENT:
      video_->windowChanged();
      return;
    case SDL_KEYDOWN:
      switch (controls_->key(e.key.keysym)) {
        case WindowKey::kFullscreen:
          video_->toggleFullscreen();
          break;
        case WindowKey::kMute:
          if (audio_) {
            audio_->toggleMute();
          }
          break;
        case WindowKey::kNone:
          break;
      }
      // Forced, so that a typed digit or a pause shows at once.
      show(true);
      return;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) {
        click(e.button.x, e.button.y);
        show(true);
      }
      return;
    default:
      return;
  }
}

void WatchWindow::click(int x, int y) {
  const SDL_Rect area = video_->barArea();
  if (area.w <= 0 || area.h <= 0 || x < area.x || y < area.y || x >= area.x + area.w ||
      y >= area.y + area.h) {
    return;
  }
  // The reverse of drawBar's scaling. The test above keeps the result inside the bar: in a strip
  // 960 wide, offset 959 gives 959 * 320 / 960 = 319.
  controls_->click(bar_->hit((x - area.x) * kBarWidth / area.w, (y - area.y) * kBarRows / area.h));
}

// The video of a watch: the game's screen with the bar's rows under it; none without a display.
std::unique_ptr<Video> openWatchVideo() {
  std::unique_ptr<Video> video;
  const NumericLocaleGuard numericLocale;  // the window's libraries may change it
  // Set before SDL_Init because SDL reads it when the video starts.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  // The order matters: the display can be examined only once SDL is up, and the window is opened
  // last, so a failure leaves no window behind when SDL_Quit runs.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || onlyAnInvisibleDisplay() ||
      !(video = Video::open(kBarRows))) {
    SDL_Quit();
    std::cerr << "zimbro: no display could be opened to watch in\n";
    return nullptr;
  }
  return video;
}

// The wiring of a network game's watch.
struct Live {
  std::function<std::uint64_t()> settled;
  // Shared with the caller, who calls through it; watchIn fills it for the run and empties it
  // afterwards.
  std::shared_ptr<std::function<void()>> waiting;
};

// Watches the record (a network game's when `live` is given) in a window until it is closed.
int watchIn(const watch::Record& record, watch::RecordIndex index,
            const watch::ScratchFolder& scratch, const std::filesystem::path& programFolder,
            const Live* live) {
  try {
    std::unique_ptr<Video> video = openWatchVideo();
    if (!video) {
      return 2;
    }
    int status = 0;
    {
      // The inner block destroys the window before SDL_Quit. The core is declared after the window
      // it refers to, so it goes first.
      WatchWindow window(std::move(video));
      watch::Core core(record, std::move(index), window, scratch.path(), programFolder);
      window.watching(core);
      std::optional<watch::LiveFollow> follow;
      // The function put here holds the window by reference, so it must be gone before the window
      // is: it is emptied after the run, and in the handler below if the run throws.
      if (live) {
        *live->waiting = [&window] { window.idle(window.realNow() + kFrame); };
        follow.emplace(core, live->settled);
      }
      status = core.run();
      if (live) {
        *live->waiting = nullptr;
      }
    }
    SDL_Quit();
    return status;
  } catch (const std::exception& e) {
    if (live) {
      *live->waiting = nullptr;
    }
    SDL_Quit();
    std::cerr << "zimbro: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

int watchLiveInWindow(watch::Record record, const std::function<std::uint64_t()>& settled,
                      const std::shared_ptr<std::function<void()>>& waiting,
                      const std::filesystem::path& gameFolder,
                      const std::filesystem::path& programFolder) {
  try {
    // Made here so that it outlives the whole watch, which only borrows it. Failing to make it is
    // caught below, outside watchIn's own handler.
    const watch::ScratchFolder scratch(gameFolder);
    // The timeline grows with the game as the watcher plays it (Core::index).
    const Live live{settled, waiting};
    return watchIn(record, watch::RecordIndex{}, scratch, programFolder, &live);
  } catch (const std::exception& e) {
    std::cerr << "zimbro: " << e.what() << "\n";
    return 1;
  }
}

int watchInWindow(const std::filesystem::path& record, const std::filesystem::path& gameFolder,
                  const std::filesystem::path& programFolder) {
  try {
    watch::Record r;
    // A refused record gets its own handler, since it returns 2 where other failures return 1.
    try {
      r = watch::loadRecord(record, gameFolder);
    } catch (const KeyScriptError& e) {
      std::cerr << "zimbro: " << e.what() << "\n";
      return 2;
    }
    const watch::ScratchFolder scratch(gameFolder);
    // Indexed before the window opens, so the bar has the whole timeline from its first draw.
    watch::RecordIndex index = watch::indexRecord(r, scratch.path());
    return watchIn(r, std::move(index), scratch, programFolder, nullptr);
  } catch (const std::exception& e) {
    std::cerr << "zimbro: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace zf::sdl
