// Speed of the screen's busiest services: putting a store-sized image with each action, the
// walking buyer's step (two XOR puts of a 16 by 25 frame, kept unpacked), printing a full text
// line, and flood-filling the whole screen.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/screen.h"

namespace zf {
namespace {

// A 121 by 63 image of mixed pixels, the size of a store picture.
Image storeSizedImage(Screen& s) {
  unsigned seed = 1;
  for (int y = 0; y < 63; ++y) {
    for (int x = 0; x < 121; ++x) {
      seed = seed * 1103515245u + 12345u;
      s.plot(x, y, static_cast<int>((seed >> 16) & 3));
    }
  }
  Image image(static_cast<std::size_t>(imageWords(121, 63)), 0);
  s.getImage(0, 0, 120, 62, image);
  return image;
}

void putImage121x63(benchmark::State& state) {
  Screen s;
  s.enterGraphicsMode();
  const Image image = storeSizedImage(s);
  const auto action = static_cast<PutAction>(state.range(0));
  for (auto _ : state) {
    // An odd x, as the pieces stand anywhere.
    s.putImage(11, 40, image, action);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(putImage121x63)
    ->ArgName("action(0=XOR,1=PSET,2=PRESET,3=OR,4=AND)")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMicrosecond);

// One step of the buyer's walk: the last frame put away where it stood, the next one put 4
// pixels on.
void buyerStep(benchmark::State& state) {
  Screen s;
  s.enterGraphicsMode();
  storeSizedImage(s);  // mixed pixels to take the frames from
  Image old(static_cast<std::size_t>(imageWords(16, 25)), 0), next = old;
  s.getImage(0, 0, 15, 24, old);
  s.getImage(20, 30, 35, 54, next);
  int x = 0;
  for (auto _ : state) {
    s.putImage(x, 0, old);
    s.putImage(x + 4, 0, next);
    x = (x + 4) % 300;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(buyerStep);

void printLine(benchmark::State& state) {
  Screen s;
  if (state.range(0) == 1) {
    s.enterGraphicsMode();
  }
  const std::string line = "Use direction keys to change numbers 123";  // 40 characters
  for (auto _ : state) {
    s.locate(12, 1);
    s.printItems({line});
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(printLine)->ArgName("graphics")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void floodFillWholeScreen(benchmark::State& state) {
  Screen s;
  s.enterGraphicsMode();
  int colour = 1;
  for (auto _ : state) {
    s.floodFill(160, 100, colour, 3);
    colour = 3 - colour;  // 1 and 2 in turn, so every fill repaints everything
    benchmark::ClobberMemory();
  }
}
BENCHMARK(floodFillWholeScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zf
