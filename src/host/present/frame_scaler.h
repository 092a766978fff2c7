// Scales the 320x200 frame to the size it is shown at: each output pixel takes the source
// pixel it lies in, and only a pixel that straddles the edge of two source pixels blends
// them by how much of each it covers. At a whole-number scale nothing blends; at any other
// size each edge blends at most one pixel wide, so the picture stays sharp. The tables are
// made once per size, and only the rows that changed since the last frame are scaled again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen.h"

namespace zf {

// Output rows [first, last) that a frame changed; empty when nothing did.
struct RowSpan {
  int first = 0;
  int last = 0;
  bool empty() const { return last <= first; }
};

class FrameScaler {
 public:
  // The size of the picture out, at least 320x200. The next update scales every row.
  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // The next update scales every row (the output was lost, or is a new buffer).
  void invalidate() { haveLast_ = false; }
  // Scales into `out` the rows that differ from the frame of the last update (all rows after
  // a resize or an invalidate) and returns the output rows it wrote. `pitch` is the length of
  // an output row in pixels; `out` must hold what the last update left there.
  RowSpan update(const RgbFrame& in, Rgb* out, int pitch);
  // Whether the last update wrote output row y (rows inside its span may be left as they were).
  bool wrote(int y) const { return changedOut_[static_cast<std::size_t>(y)] != 0; }
  // Scales every row.
  void scale(const RgbFrame& in, Rgb* out, int pitch) {
    invalidate();
    update(in, out, pitch);
  }

 private:
  // Where an output pixel takes its colour: source pixel `first`, and a share `weight`
  // (of 256) of the next one.
  struct Tap {
    int first;
    int weight;
  };
  static std::vector<Tap> taps(int sourceLength, int outLength);
  void scaleSourceRow(const Rgb* src, Rgb* row) const;
  void writeOutputRow(int y, Rgb* dst) const;

  int width_ = 0, height_ = 0;
  std::vector<Tap> columns_, rows_;
  // For each source row, the output rows that take from it: [firstOut, lastOut).
  std::vector<int> firstOut_, lastOut_;
  std::vector<Rgb> scaledRows_;           // the 200 source rows, each scaled across
  std::vector<std::uint8_t> changedOut_;  // per output row: written by this update
  RgbFrame last_{};
  bool haveLast_ = false;
};

}  // namespace zf
