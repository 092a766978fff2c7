// What the window's start-up pays for its gamepads: SDL brought up with and without the game
// controller subsystem (which finds the pads plugged in and loads the mapping database).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void startAndStop(benchmark::State& state, Uint32 subsystems) {
  // The video driver a display-less machine has; the pads' own start-up does not depend on it.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  for (auto _ : state) {
    if (SDL_Init(subsystems) != 0) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    SDL_Quit();
  }
}

void BM_SdlStartUpWithoutPads(benchmark::State& state) {
  startAndStop(state, SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}
void BM_SdlStartUpWithPads(benchmark::State& state) {
  startAndStop(state, SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}
BENCHMARK(BM_SdlStartUpWithoutPads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlStartUpWithPads)->Unit(benchmark::kMillisecond);

}  // namespace
