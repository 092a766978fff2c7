// The watch host's clock, waits and polls: exactly the headless run's, paced for the eye.
#include "host/watch/watch_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "host/run_game.h"
#include "host/watch/watch_parts.h"

namespace zf {
namespace {

// Keeps the game on the clock a headless run would have while the watcher sees it paced against
// real time. The game's waits and polls drive everything: each first takes the window's events,
// then moves the clock or the key delivery on, then checks whether a jump has reached its mark.
// Pacing rests on a pair of bases, one in game time and one in real time, which are moved together
// whenever speed or pause changes or a jump arrives. A jump back cannot rewind the game, so it
// throws HostEndsRun through the running game, and watchRecord starts another run.
constexpr PitTicks kFramePeriod = kPitHz / 60;

// A scratch folder of our own, holding a copy of the player's pictures when there are any.
std::filesystem::path makeScratch(const std::filesystem::path& gameFolder) {
  std::string pattern = (std::filesystem::temp_directory_path() / "zimbro-watch-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards.
  if (!mkdtemp(pattern.data())) {
    throw std::runtime_error("cannot make a folder to watch in");
  }
  const std::filesystem::path scratch = pattern;
  std::error_code error;
  if (!gameFolder.empty() && std::filesystem::is_regular_file(gameFolder / "pics", error)) {
    std::filesystem::copy_file(gameFolder / "pics", scratch / "pics");
  }
  return scratch;
}

}  // namespace

namespace watch {
Speed speedOf(int index) {
  static constexpr Speed kSpeeds[WatchHost::kSpeeds] = {{1, 4, "1/4"}, {1, 2, "1/2"}, {1, 1, "1"},
                                                        {2, 1, "2"},   {4, 1, "4"},   {8, 1, "8"},
                                                        {16, 1, "16"}};
  // An index past either end gives the nearest speed: -1 yields 1/4 and 7 yields 16.
  return kSpeeds[std::clamp(index, 0, WatchHost::kSpeeds - 1)];
}
}  // namespace watch

// Inverse of realWhen while running: at 1/4 speed, 400 real ticks past realBase are 100 game ticks
// past gameBase. Paused, the game stays at gameBase however much real time goes by.
PitTicks WatchHost::Impl::pacedNow(PitTicks real) const {
  if (paused || real <= realBase) {
    return gameBase;
  }
  const watch::Speed s = watch::speedOf(speed);
  return gameBase + mulDiv(real - realBase, s.num, s.den);
}

PitTicks WatchHost::Impl::realWhen(PitTicks t) const {
  if (t <= gameBase) {
    return realBase;
  }
  const watch::Speed s = watch::speedOf(speed);
  return realBase + mulDiv(t - gameBase, s.den, s.num);
}

// Must run before `speed` or `paused` changes, since pacedNow reads the old values to find where
// the game stands. The maximum keeps the base from falling behind a wait that has already ended.
void WatchHost::Impl::rebase() {
  const PitTicks real = clock->real();
  gameBase = std::max(pacedNow(real), gameTime);
  realBase = real;
}

// Every part given in the mark must hold. A week the record never gets to would seek on without
// end, so a poll past the last key satisfies it too: with the last key at poll 500, week 999 is
// given up at poll 501.
bool WatchHost::Impl::reached() const {
  if (!mark) {
    return false;
  }
  const std::uint64_t polls = delivery->polls();
  if (mark->week && !(week() >= *mark->week || polls > lastKeyPoll)) {
    return false;
  }
  if (mark->poll && polls < *mark->poll) {
    return false;
  }
  return !mark->time || gameTime >= *mark->time;
}

void WatchHost::Impl::arriveIfReached() {
  if (!reached()) {
    return;
  }
  mark.reset();
  paused = pauseAtMark;
  // Set straight from the game's clock, not through rebase, because the real time spent seeking
  // must not count as game time played.
  gameBase = gameTime;
  realBase = clock->real();
  if (options.arrived && game) {
    options.arrived(*game);
  }
  // Forced, since nothing was drawn during the seek and the next frame may not be due.
  present(true);
  retitle(true);
}

void WatchHost::Impl::jump(WatchMark to, bool pauseThere) {
  // A week equal to the present one counts as behind, because its first poll has already gone by.
  // A poll or time equal to the present one does not, and is met at the next check.
  const bool behind = (to.poll && *to.poll < delivery->polls()) ||
                      (to.week && *to.week <= week()) || (to.time && *to.time < gameTime);
  // Stored before the throw below; startAgain leaves both the mark and the pause wish as they are.
  mark = to;
  pauseAtMark = pauseThere;
  retitle(true);
  if (behind) {
    restart = true;
    throw HostEndsRun{};
  }
}

WatchHost::WatchHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Sound and picture are released while SDL is still up. The error code keeps a folder that cannot
// be removed from throwing out of the destructor.
WatchHost::~WatchHost() {
  impl_->audio.reset();
  impl_->video.reset();
  SDL_Quit();
  std::error_code ignored;
  std::filesystem::remove_all(impl_->scratch, ignored);
}

std::unique_ptr<WatchHost> WatchHost::open(WatchOptions options) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return nullptr;
  }
  if (sdl::onlyAnInvisibleDisplay()) {
    SDL_Quit();
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->options = std::move(options);
  impl->video = sdl::Video::open();
  if (!impl->video) {
    SDL_Quit();
    return nullptr;
  }
  impl->scratch = makeScratch(impl->options.gameFolder);
  // The keys are ordered by poll, so the last entry holds the highest poll.
  impl->lastKeyPoll =
      impl->options.record.keys.empty() ? 0 : impl->options.record.keys.rbegin()->first;
  impl->clock = std::make_unique<sdl::Clock>();
  // Sound is optional: failure here leaves `audio` null, which playTone checks, and the watch goes
  // on.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    impl->audio = sdl::Audio::open(*impl->clock);
  }
  if (!impl->audio) {
    std::cerr << "zimbro: no audio device; the record plays silently\n";
  }
  auto host = std::unique_ptr<WatchHost>(new WatchHost(std::move(impl)));
  host->startAgain();
  return host;
}

void WatchHost::startAgain() {
  Impl& h = *impl_;
  if (!h.delivery) h.delivery = std::make_unique<KeyDelivery>();
  if (h.delivery->polls() == 0)
    h.delivery->add(std::make_shared<KeyScriptSource>(h.options.record));
  // The pointers belong to the previous run's objects; until the new run attaches, present draws
  // nothing and week gives 0.
  h.gameTime = 0;
  h.game = nullptr;
  h.screen = nullptr;
  h.keyboard = nullptr;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(h.scratch, ignored)) {
    if (entry.path().filename() != "pics") {
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }
  // The start is shown from its first moment unless a jump seeks on.
  h.gameBase = 0;
  h.realBase = h.clock->real();
}

bool WatchHost::takeRestart() {
  const bool restart = impl_->restart;
  impl_->restart = false;
  return restart;
}

void WatchHost::attach(const Screen& screen, Keyboard& keyboard) {
  impl_->screen = &screen;
  impl_->keyboard = &keyboard;
}

void WatchHost::watch(const Game& game) { impl_->game = &game; }

PitTicks WatchHost::now() { return impl_->gameTime; }

void WatchHost::waitUntil(PitTicks until, bool /*wakeOnKey*/) {
  Impl& h = *impl_;
  // As the headless run: no key of the person comes, so a wait ends at its mark.
  for (;;) {
    // Comes before the mark check so that a seeking wait still sees the window now and then, yet
    // never sleeps.
    h.pump();
    if (h.mark) {
      break;
    }
    const PitTicks real = h.clock->real();
    h.present(false);
    h.retitle(false);
    // Asked anew on each turn, as a key handled meanwhile may have moved the bases, the speed or
    // the pause. While paused only a jump or the end of the run leaves this loop.
    if (!h.paused && real >= h.realWhen(until)) {
      break;
    }
    PitTicks wake = h.lastPresent + kFramePeriod;
    if (!h.paused) {
      wake = std::min(wake, h.realWhen(until));
    }
    const PitTicks left = wake > real ? wake - real : 0;
    // At least 1 ms, so a wake time already past does not spin; a full frame left gives 16 ms.
    const PitTicks ms = std::max<PitTicks>(1, std::min<PitTicks>(100, left * 1000 / kPitHz));
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(ms))) {
      h.handle(e);
    }
  }
  // Takes the wait's mark, not the real time elapsed, so a late wake-up leaves no trace in the
  // game. A mark already past does not turn the clock back.
  h.gameTime = std::max(h.gameTime, until);
  h.arriveIfReached();
}

// Events come first, so a jump back ends the run before another key is delivered.
void WatchHost::beforePoll() {
  impl_->pump();
  impl_->delivery->beforePoll(impl_->keyboard, *this);
}

void WatchHost::afterPoll(const std::string& key) {
  Impl& h = *impl_;
  // Told first, so that the count passed to `polled` and tested against the mark is read after
  // this poll.
  h.delivery->afterPoll(key);
  if (h.options.polled && h.game) {
    h.options.polled(*h.game, h.delivery->polls());
  }
  h.arriveIfReached();
}

void WatchHost::playTone(const ToneSpan& tone) {
  Impl& h = *impl_;
  // Heard only at the game's own speed; seeking and other speeds are silent.
  if (!h.audio || h.mark || h.paused || h.speed != kNormalSpeed) {
    return;
  }
  // The speaker's clock is real time: the tone is moved to when the pacing plays it.
  const PitTicks start = h.realWhen(tone.start);
  // The length needs no scaling at normal speed. With gameBase 1000 and realBase 5000, a tone from
  // 1200 to 1500 plays from 5200 to 5500.
  h.audio->add({start, start + (tone.end - tone.start), tone.frequency});
}

std::filesystem::path WatchHost::gameFolder() { return impl_->scratch; }
std::filesystem::path WatchHost::programFolder() { return impl_->options.programFolder; }

void WatchHost::jump(WatchMark mark, bool pauseThere) { impl_->jump(mark, pauseThere); }

void WatchHost::setSpeed(int index) {
  impl_->rebase();
  impl_->speed = std::clamp(index, 0, kSpeeds - 1);
}
int WatchHost::speed() const { return impl_->speed; }
void WatchHost::setPaused(bool paused) {
  impl_->rebase();
  impl_->paused = paused;
}
bool WatchHost::paused() const { return impl_->paused; }
std::uint64_t WatchHost::polls() const { return impl_->delivery->polls(); }

int watchRecord(WatchHost& host, bool tutorial) {
  for (;;) {
    host.startAgain();
    const RunResult result = runGame(
        host, [](const Game&) {}, [&host](const Game& game) { host.watch(game); },
        RunStart{tutorial, nullptr});
    // Closing the window and jumping back both end the run with HostEndsRun; only this flag tells
    // them apart.
    if (!host.takeRestart()) {
      return result.exitStatus;
    }
  }
}

}  // namespace zf
