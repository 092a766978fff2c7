// The speaker through the SDL audio device, kept on the game's clock.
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

void Audio::add(const ToneSpan& tone) {
  std::lock_guard<std::mutex> lock(mutex_);
  synth_.add(tone);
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
