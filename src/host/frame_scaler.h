// Scales the 320x200 frame to the size it is shown at: each output pixel takes the source
// pixel it lies in, and only a pixel that straddles the edge of two source pixels blends
// them by how much of each it covers. At a whole-number scale nothing blends; at any other
// size each edge blends at most one pixel wide, so the picture stays sharp.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen.h"

namespace zf {

class FrameScaler {
 public:
  // The size of the picture out, at least 320x200.
  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // Writes the scaled picture; `pitch` is the length of an output row in pixels.
  void scale(const RgbFrame& in, Rgb* out, int pitch);

 private:
  // Where an output pixel takes its colour: source pixel `first`, and a share `weight`
  // (of 256) of the next one.
  struct Tap {
    int first;
    int weight;
  };
  static std::vector<Tap> taps(int sourceLength, int outLength);

  int width_ = 0, height_ = 0;
  std::vector<Tap> columns_, rows_;
  std::vector<Rgb> scaledRows_;  // the 200 source rows, each scaled across
};

}  // namespace zf
