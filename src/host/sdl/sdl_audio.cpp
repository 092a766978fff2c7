// The speaker through the SDL audio device, kept on the game's clock.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/sdl/sdl_parts.h"

namespace zf::sdl {
namespace {

// 43 ms a buffer: a busy machine may be late with one without the device running dry.
constexpr int kBufferFrames = 2048;
// The device plays this far behind the game's clock, so that a tone queued "now" is never
// already in the past for the mixer.
constexpr PitTicks kLatency = kPitHz * 2 * kBufferFrames / kSampleRate;
// How far the device's place may stray from where the game's clock puts it before it is
// brought back: the callbacks themselves come up to a buffer late, and a device fills up to
// two buffers at once when it starts.
constexpr std::int64_t kLateLimit = kBufferFrames;
constexpr std::int64_t kEarlyLimit = 3 * kBufferFrames;

std::uint64_t sampleOf(PitTicks gameTime) {
  return mulDiv(gameTime > kLatency ? gameTime - kLatency : 0, kSampleRate, kPitHz);
}

}  // namespace

std::unique_ptr<Audio> Audio::open(const Clock& clock) {
  std::unique_ptr<Audio> a(new Audio(clock));
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  want.callback = &Audio::callback;
  want.userdata = a.get();
  SDL_AudioSpec have{};
  a->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (a->device_ == 0) {
    return nullptr;
  }
  const Clock::Reading now = clock.read();
  a->nextSample_ = sampleOf(now.game);
  a->paceChanges_ = now.changes;
  SDL_PauseAudioDevice(a->device_, 0);
  return a;
}

Audio::~Audio() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
  }
  if (std::getenv("ZIMBRO_AUDIO_REPORT")) {
    SDL_Log("audio: %d late, %d early resyncs", late_.load(), early_.load());
  }
}

bool Audio::asleep() const { return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PAUSED; }

void Audio::add(const ToneSpan& tone) {
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    synth_.add(tone);
    if (asleep_) {
      // The device slept through the silence: it takes up the game's clock where it stands,
      // as a running device would be found there, so the tone starts on time.
      const Clock::Reading now = clock_.read();
      nextSample_ = sampleOf(now.game);
      paceChanges_ = now.changes;
      asleep_ = false;
      wake = true;
    }
  }
  // Outside the lock: the callback takes the device's lock first and then this one. No
  // callback runs while the device sleeps, so none can put it back to sleep meanwhile.
  if (wake) {
    SDL_PauseAudioDevice(device_, 0);
  }
}

void Audio::fill(std::int16_t* out, std::size_t count) {
  const Clock::Reading now = clock_.read();
  const std::uint64_t due = sampleOf(now.game);
  std::lock_guard<std::mutex> lock(mutex_);
  const auto offset = static_cast<std::int64_t>(nextSample_ - due);
  if (!now.atRealPace || now.changes != paceChanges_) {
    nextSample_ = due;  // a change of pace: the sound takes up the game's clock where it is
    paceChanges_ = now.changes;
  } else if (offset < -kLateLimit) {
    nextSample_ = due;  // an underrun: what is late is dropped, never played late
    ++late_;
  } else if (offset > kEarlyLimit) {
    nextSample_ = due;
    ++early_;
  }
  synth_.render(out, count, nextSample_);
  nextSample_ += count;
  // Silent with nothing left to play (the menu, the pause, a quiet field): the device
  // sleeps until the next tone. The synth rests at zero gain with its phase held, so the
  // samples it would have made meanwhile are all silence, and nothing clicks.
  if (synth_.empty() && std::all_of(out, out + count, [](std::int16_t v) { return v == 0; })) {
    asleep_ = true;
    SDL_PauseAudioDevice(device_, 1);  // the device's lock is ours already in its callback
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
