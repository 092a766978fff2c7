// The speaker through the SDL audio device.
#include <cstring>

#include "host/sdl/sdl_parts.h"

namespace zf::sdl {
namespace {

constexpr int kBufferFrames = 1024;
// The device plays this far behind the game's clock, so that a tone queued "now" is never
// already in the past for the mixer.
constexpr PitTicks kLatency = kPitHz * 2 * kBufferFrames / kSampleRate;

}  // namespace

std::unique_ptr<Audio> Audio::open(PitTicks clockAtOpen) {
  std::unique_ptr<Audio> a(new Audio());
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
  // Sample n of the device sounds at clock time clockAtOpen - latency + n / 48000 s.
  const PitTicks start = clockAtOpen > kLatency ? clockAtOpen - kLatency : 0;
  a->nextSample_ = mulDiv(start, kSampleRate, kPitHz);
  SDL_PauseAudioDevice(a->device_, 0);
  return a;
}

Audio::~Audio() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
  }
}

void Audio::add(const ToneSpan& tone) {
  std::lock_guard<std::mutex> lock(mutex_);
  synth_.add(tone);
}

void Audio::callback(void* self, Uint8* stream, int bytes) {
  auto* a = static_cast<Audio*>(self);
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
  std::lock_guard<std::mutex> lock(a->mutex_);
  a->synth_.render(out, count, a->nextSample_);
  a->nextSample_ += count;
  if (a->muted_) {
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
  }
}

}  // namespace zf::sdl
