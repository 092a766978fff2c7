// The SDL host: the clock, the waits that sleep while pumping events, the window's own keys.
#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>

#include "host/present/numeric_locale.h"
#include "host/present/window_title.h"
#include "host/sdl/sdl_gamepad.h"
#include "host/sdl/sdl_parts.h"
#include "platform/pace.h"

namespace zf {
namespace {

// Frames are shown at most this often (in real time).
constexpr PitTicks kFramePeriod = kPitHz / 60;

}  // namespace

struct SdlHost::Impl {
  SdlOptions options;
  std::unique_ptr<sdl::Video> video;
  std::unique_ptr<sdl::Audio> audio;
  sdl::KeyMapper keys;
  sdl::Gamepads pads;
  KeyDelivery delivery;
  const Screen* screen = nullptr;
  Keyboard* keyboard = nullptr;
  bool steered = false;  // what the clock was last told of the players steering
  std::unique_ptr<sdl::Clock> clock;
  PitTicks lastPresent = 0;  // real time
  PitTicks lastWake = 0;     // real time
  sdl::PassClock passClock;

  // Handles everything waiting in SDL's queue; closing the window ends the run.
  void pump() {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      handle(e);
    }
    if (keyboard && !options.script) {
      keys.endOfBatch(typed());
    }
    pads.tick(SDL_GetTicks64(), padKeyboard());
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        throw HostEndsRun{};
      case SDL_WINDOWEVENT:
        sdl::followPace(e, *clock);
        video->windowChanged();
        return;
      case SDL_KEYUP:
        sdl::followPace(e, *clock);
        return;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
      case SDL_CONTROLLERAXISMOTION:
        pads.event(e, SDL_GetTicks64(), padKeyboard());
        retitleIfChanged();
        return;
      case SDL_KEYDOWN: {
        if (sdl::followPace(e, *clock)) {
          return;
        }
        const SDL_Keysym& k = e.key.keysym;
        const bool alt = (k.mod & KMOD_ALT) != 0;
        if ((alt && (k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER))) {
          if (!e.key.repeat) {
            video->toggleFullscreen();
          }
          return;
        }
        if (k.scancode == SDL_SCANCODE_F11) {
          if (!e.key.repeat) {
            video->toggleFullscreen();
          }
          return;
        }
        if (k.scancode == SDL_SCANCODE_F9) {
          if (!e.key.repeat) {
            video->toggleAspect();
          }
          return;
        }
        if (k.scancode == SDL_SCANCODE_F10) {
          if (!e.key.repeat && audio) {
            audio->toggleMute();
          }
          return;
        }
        if (handOver(k.scancode, e.key.repeat != 0)) {
          return;
        }
        break;
      }
      default:
        break;
    }
    if (keyboard && !options.script) {
      keys.event(e, typed());
    }
  }

  // Where the person's keystrokes go: the buffer, or the network game's capture.
  sdl::KeyOut typed() {
    if (options.capture) {
      return options.capture;
    }
    return [k = keyboard](Keystroke key) { k->press(key); };
  }

  // The pads type into the buffer; not in a network game, whose keys go through its capture.
  Keyboard* padKeyboard() const { return options.script || options.capture ? nullptr : keyboard; }

  // F2 and F3: company 2 or 1 to the computer or back to the person; never the game's keys.
  bool handOver(SDL_Scancode key, bool repeat) {
    if (key != SDL_SCANCODE_F2 && key != SDL_SCANCODE_F3) {
      return false;
    }
    if (options.seats && !repeat) {
      options.seats->toggle(key == SDL_SCANCODE_F2 ? 2 : 1);
      seatPads();
      retitle();
    }
    return true;
  }

  // The pads play the companies the person plays, not the computer's.
  void seatPads() {
    if (options.seats) {
      std::vector<int> companies;
      for (int co = 1; co <= 2; ++co) {
        if (!options.seats->computerPlays(co)) {
          companies.push_back(co);
        }
      }
      pads.setPersonCompanies(companies);
    }
  }

  // The title says who plays which company: the person or the computer, and the pads.
  void retitle() {
    video->setTitle(
        windowTitle({.players = options.seats ? options.seats->title() : "Zimbro Fandle",
                     .pads = pads.seats()}));
  }
  // It changes when a pad comes or goes.
  void retitleIfChanged() {
    if (pads.takeSeatsChanged()) {
      retitle();
    }
  }

  void presentIfDue() {
    const PitTicks t = clock->real();
    if (screen && t - lastPresent >= kFramePeriod) {
      if (auto redraw = video->nextRedraw(*screen, t); redraw && *redraw <= t) {
        video->present(*screen, t);
        lastPresent = t;
      }
    }
  }

  // The real time to wake at for the next frame to draw; nothing when none is to come.
  std::optional<PitTicks> nextFrame() {
    if (!screen) {
      return std::nullopt;
    }
    const auto redraw = video->nextRedraw(*screen, clock->real());
    if (!redraw) {
      return std::nullopt;
    }
    return std::max(*redraw, lastPresent + kFramePeriod);
  }
};

SdlHost::SdlHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlHost::~SdlHost() {
  impl_->pads.closeAll();
  impl_->audio.reset();
  impl_->video.reset();
  SDL_Quit();
}

std::unique_ptr<SdlHost> SdlHost::open(SdlOptions options) {
  const NumericLocaleGuard numericLocale;  // the window's libraries may change it
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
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
  impl->clock = std::make_unique<sdl::Clock>();
  if (!sdl::Gamepads::startSdl()) {
    std::cerr << "zimbro: no gamepads (" << SDL_GetError() << "); the keyboard plays\n";
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    impl->audio = sdl::Audio::open(*impl->clock);
  }
  if (!impl->audio) {
    std::cerr << "zimbro: no audio device; the game runs silently\n";
  }
  if (impl->options.script) {
    impl->delivery.add(std::make_shared<KeyScriptSource>(*impl->options.script));
  }
  for (auto& source : impl->options.sources) {
    impl->delivery.add(std::move(source));
  }
  impl->options.sources.clear();
  if (impl->options.record) {
    impl->delivery.recordTo(*impl->options.record, impl->options.recordHeader);
  }
  if (impl->options.seats) {
    const std::shared_ptr<ComputerSeats> seats = impl->options.seats;
    impl->keys.accept = [seats](Keystroke k) { return seats->personMayType(k); };
    impl->seatPads();
    impl->retitle();
  }
  SDL_StartTextInput();
  numericLocale.restore();
  return std::unique_ptr<SdlHost>(new SdlHost(std::move(impl)));
}

void SdlHost::attach(const Screen& screen, Keyboard& keyboard) {
  impl_->screen = &screen;
  impl_->keyboard = &keyboard;
}

PitTicks SdlHost::now() { return impl_->passClock.at(impl_->clock->game()); }

void SdlHost::waitUntil(PitTicks until, bool wakeOnKey) {
  Impl& h = *impl_;
  if (playersSteer() != h.steered) {
    h.steered = playersSteer();
    h.clock->setSteered(h.steered);
  }
  // A pass of a loop that only waits for the player's key (the menu, the pause) sleeps on
  // until something happens, instead of waking twenty times a second for nothing. With a
  // keystroke source that may type (a script, the computer player at play) every pass is
  // its chance to type.
  bool held = wakeOnKey && !h.delivery.anyMayType() &&
              until <= h.clock->game() + pacePeriod(Pace::KeyWait).period;
  for (;;) {
    h.pump();
    h.presentIfDue();
    if (wakeOnKey && h.keyboard && h.keyboard->hasWaiting()) {
      h.passClock.ranNow();
      return;
    }
    if (!held && h.clock->game() >= until) {
      h.passClock.ranLate(until);
      return;
    }
    // Sleep until the wait ends, the next frame is due or an event comes, whichever first;
    // while the clock stands still (the window hidden) only an event ends the sleep.
    std::optional<PitTicks> wake = held ? std::nullopt : h.clock->realWhen(until);
    // At most one wake-up a frame: the short passes of the game's loops between two frames
    // run together at the second (the game's pace makes up passes that came late), which
    // shows the same frames. Fast-forward wakes four times as often, for four times the passes.
    if (const auto frame = h.nextFrame()) {
      wake = wake ? std::min(*wake, *frame) : *frame;
    }
    if (const auto pad = sdl::nextPadKey(h.pads, *h.clock)) {
      wake = wake ? std::min(*wake, *pad) : *pad;
    }
    if (wake) {
      const PitTicks spacing =
          h.clock->read().atRealPace ? kFramePeriod : kFramePeriod / PacedClock::kFastForward;
      wake = std::max(*wake, h.lastWake + spacing);
    }
    SDL_Event e;
    int got = 0;
    if (wake) {
      const PitTicks real = h.clock->real();
      const PitTicks left = *wake > real ? *wake - real : 0;
      const PitTicks ms = std::max<PitTicks>(1, (left * 1000 + kPitHz - 1) / kPitHz);
      got = SDL_WaitEventTimeout(&e, static_cast<int>(ms));
    } else {
      got = SDL_WaitEvent(&e);
    }
    h.lastWake = h.clock->real();
    if (got) {
      h.handle(e);
      held = false;
    }
  }
}

void SdlHost::beforePoll() {
  impl_->pump();
  impl_->delivery.beforePoll(impl_->keyboard, *this);
}

void SdlHost::afterPoll(Key key) { impl_->delivery.afterPoll(key); }

void SdlHost::playTone(const ToneSpan& tone) {
  if (impl_->audio) {
    impl_->audio->add(tone);
  }
}

std::filesystem::path SdlHost::gameFolder() { return impl_->options.gameFolder; }
std::filesystem::path SdlHost::programFolder() { return impl_->options.programFolder; }
KeyDelivery& SdlHost::keys() { return impl_->delivery; }
void SdlHost::setPersonCompanies(const std::vector<int>& companies) {
  impl_->pads.setPersonCompanies(companies);
  impl_->retitleIfChanged();
}

void SdlHost::waitingForPeer(bool waiting) {
  if (!waiting) {
    impl_->retitle();
    return;
  }
  showNotice("waiting for the other player");
  impl_->pump();
  impl_->presentIfDue();
}

void SdlHost::showNotice(const std::string& text) {
  impl_->video->setTitle(
      windowTitle({.players = "Zimbro Fandle - " + text, .pads = impl_->pads.seats()}));
}

}  // namespace zf
