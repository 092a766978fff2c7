// The speaker through the SDL audio device, kept on the game's clock, and closed while silent.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/sdl/sdl_parts.h"

namespace zf::sdl {
namespace {

// 43 ms a buffer: a busy machine may be late with one without the device running dry.
constexpr int kBufferFrames = 2048;
// The device plays this far behind the game's clock (in samples): a device fills a buffer
// ahead of its place, and the passes of a frame run together at its end, so a tone may reach
// the device a frame after its start (a foreground tune's next note starts where the last
// ended); this far behind, no tone is already in the past for the mixer. A device opened for
// a tone is playing before the tone is due.
constexpr std::int64_t kLatencySamples = 2 * kBufferFrames + kBufferFrames / 2;
// How far the device's place may stray from where the game's clock puts it before it is
// brought back: the callbacks themselves come up to a buffer late, and a device fills up to
// two buffers at once when it starts.
constexpr std::int64_t kLateLimit = kBufferFrames;
constexpr std::int64_t kEarlyLimit = 3 * kBufferFrames;
// A second of silence with nothing left to play (the menu, the pause, a quiet field) and the
// device is closed. SDL's audio thread writes silence for as long as a device stays open,
// paused or not, and the sound server mixes it; a closed device costs nothing.
constexpr std::uint64_t kSleepAfterSamples = kSampleRate;

// The sample the device plays at game time `gameTime`: before the clock has run for the
// latency, one of the silence before the game's first sound, so that the device's place
// moves on with the clock from its very first buffer.
std::int64_t sampleOf(PitTicks gameTime) {
  return static_cast<std::int64_t>(mulDiv(gameTime, kSampleRate, kPitHz)) - kLatencySamples;
}

}  // namespace

std::unique_ptr<Audio> Audio::open(const Clock& clock) {
  std::unique_ptr<Audio> a(new Audio(clock));
  const SDL_AudioDeviceID device = a->openDevice();
  if (device == 0) {
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(a->mutex_);
    a->device_ = device;
    a->takeUpClock();
  }
  SDL_PauseAudioDevice(device, 0);
  a->keeper_ = std::thread([p = a.get()] { p->keep(); });
  return a;
}

Audio::~Audio() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  keeperWork_.notify_one();
  if (keeper_.joinable()) {
    keeper_.join();
  }
  if (closer_.joinable()) {
    closer_.join();
  }
  if (device_) {
    SDL_CloseAudioDevice(device_);
  }
  if (std::getenv("ZIMBRO_AUDIO_REPORT")) {
    SDL_Log("audio: %d late, %d early resyncs, %d opens", late_.load(), early_.load(),
            opens_.load());
  }
}

SDL_AudioDeviceID Audio::openDevice() {
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  want.callback = &Audio::callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device != 0) {
    ++opens_;
  }
  return device;
}

void Audio::takeUpClock() {
  // The device takes up the game's clock where it stands, as a running device would be found
  // there, so a tone that woke it starts on time.
  const Clock::Reading now = clock_.read();
  nextSample_ = sampleOf(now.game);
  paceChanges_ = now.changes;
  silentSamples_ = 0;
  fresh_ = true;
}

bool Audio::asleep() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return device_ == 0 && !toneWaits_;
}

void Audio::add(const ToneSpan& tone) {
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    synth_.add(tone);
    silentLong_ = false;
    if (device_ == 0 && !toneWaits_) {
      toneWaits_ = true;
      wake = true;
    }
  }
  if (wake) {
    keeperWork_.notify_one();
  }
}

void Audio::keep() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // Sleeps without a timer: only a tone or the callback's silence wakes it.
    keeperWork_.wait(lock, [&] { return quit_ || toneWaits_ || silentLong_; });
    if (quit_) {
      return;
    }
    if (toneWaits_ && device_ == 0) {
      lock.unlock();
      const SDL_AudioDeviceID device = openDevice();
      lock.lock();
      toneWaits_ = false;
      if (device == 0) {
        synth_ = ToneSynth{};  // the sound is gone for now: the next tone tries again
        continue;
      }
      device_ = device;
      takeUpClock();
      lock.unlock();
      SDL_PauseAudioDevice(device, 0);
      lock.lock();
      continue;
    }
    toneWaits_ = false;
    if (silentLong_) {
      silentLong_ = false;
      if (device_ == 0 || !synth_.empty()) {
        continue;
      }
      // Its callbacks play nothing from here on; once paused, none runs again, and a tone
      // that comes meanwhile opens a new device while this one closes.
      const SDL_AudioDeviceID device = device_;
      device_ = 0;
      retiring_ = true;
      lock.unlock();
      SDL_PauseAudioDevice(device, 1);
      lock.lock();
      retiring_ = false;
      lock.unlock();
      close(device);
      lock.lock();
    }
  }
}

void Audio::close(SDL_AudioDeviceID device) {
  // The last close began a second of silence ago at the least, so it is long over.
  if (closer_.joinable()) {
    closer_.join();
  }
  closer_ = std::thread([device] { SDL_CloseAudioDevice(device); });
}

void Audio::fill(std::int16_t* out, std::size_t count) {
  const Clock::Reading now = clock_.read();
  const std::int64_t due = sampleOf(now.game);
  std::lock_guard<std::mutex> lock(mutex_);
  if (retiring_) {
    std::memset(out, 0, count * sizeof(std::int16_t));
    return;
  }
  const std::int64_t offset = nextSample_ - due;
  if (fresh_) {
    // A new device's place is where the clock stands when it first asks for sound, however
    // long the sound server took to start it, so that it plays as far behind as ever.
    nextSample_ = due;
    paceChanges_ = now.changes;
    fresh_ = false;
  } else if (!now.atRealPace || now.changes != paceChanges_) {
    nextSample_ = due;  // a change of pace: the sound takes up the game's clock where it is
    paceChanges_ = now.changes;
  } else if (offset < -kLateLimit) {
    nextSample_ = due;  // an underrun: what is late is dropped, never played late
    ++late_;
  } else if (offset > kEarlyLimit) {
    nextSample_ = due;
    ++early_;
  }
  // The samples before the timeline's start are silence.
  const std::size_t before =
      nextSample_ < 0 ? std::min(count, static_cast<std::size_t>(-nextSample_)) : 0;
  std::memset(out, 0, before * sizeof(std::int16_t));
  if (before < count) {
    synth_.render(out + before, count - before,
                  static_cast<std::uint64_t>(nextSample_ + static_cast<std::int64_t>(before)));
  }
  nextSample_ += static_cast<std::int64_t>(count);
  // The synth rests at zero gain with its phase held, so the samples it would make while the
  // device is closed are all silence, and the next tone starts from silence without a click.
  if (synth_.empty() && std::all_of(out, out + count, [](std::int16_t v) { return v == 0; })) {
    silentSamples_ += count;
    if (silentSamples_ >= kSleepAfterSamples && !silentLong_) {
      silentLong_ = true;
      keeperWork_.notify_one();
    }
  } else {
    silentSamples_ = 0;
  }
  // Hidden or fast-forwarded, the game's sound is not heard: the timeline only moves on.
  if (muted_ || !now.atRealPace) {
    std::memset(out, 0, count * sizeof(std::int16_t));
  }
}

void Audio::callback(void* self, Uint8* stream, int bytes) {
  static_cast<Audio*>(self)->fill(reinterpret_cast<std::int16_t*>(stream),
                                  static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}

}  // namespace zf::sdl
