// The frame scaler: area sampling, which for upscaling blends at most one pixel per edge.
#include "host/present/frame_scaler.h"

#include <algorithm>
#include <cstring>

namespace zf {
namespace {

// Weights are shares of 256 and the 128 rounds to nearest: channels 0 and 255 at weight 64 give
// (255 x 64 + 128) >> 8 = 64. As the two shares add up to 256, a channel never exceeds 255 or
// spills into its neighbour.
Rgb blend(Rgb a, Rgb b, int weightOfB) {
  if (weightOfB == 0 || a == b) {
    return a;
  }
  const int wa = 256 - weightOfB;
  auto channel = [&](int shift) {
    return ((((a >> shift) & 0xFF) * wa + ((b >> shift) & 0xFF) * weightOfB + 128) >> 8) << shift;
  };
  // The top byte is not a colour: it is kept as it is (a canvas's opaque alpha).
  return static_cast<Rgb>((a & 0xFF000000u) | channel(16) | channel(8) | channel(0));
}

bool rowsEqual(const Rgb* a, const Rgb* b) {
  return std::memcmp(a, b, kScreenWidth * sizeof(Rgb)) == 0;
}

}  // namespace

// Needs outLength >= sourceLength: an output pixel then spans at most one source pixel's width, so
// it touches two at most and one weight is enough.
std::vector<FrameScaler::Tap> FrameScaler::taps(int sourceLength, int outLength) {
  std::vector<Tap> t(static_cast<std::size_t>(outLength));
  for (int i = 0; i < outLength; ++i) {
    // Output pixel i covers [i, i + 1) x source / out of the source.
    const long long start = static_cast<long long>(i) * sourceLength;
    const long long end = start + sourceLength;
    const int first = static_cast<int>(start / outLength);
    const long long edge = static_cast<long long>(first + 1) * outLength;  // in the same units
    int weight = 0;
    if (end > edge && first + 1 < sourceLength) {
      // From 320 to 800, pixel 2 covers 640 to 960 with the edge at 800, so (160 x 256 + 160) /
      // 320 = 128: half of source pixel 1 goes into pixel 0.
      weight = static_cast<int>(((end - edge) * 256 + sourceLength / 2) / sourceLength);
    }
    t[static_cast<std::size_t>(i)] = {first, std::clamp(weight, 0, 256)};
  }
  return t;
}

// Sizes below 320x200 are raised to it, so the buffer given to `update` must follow width() and
// height(), not the size asked for here.
void FrameScaler::resize(int width, int height) {
  width_ = std::max(width, kScreenWidth);
  height_ = std::max(height, kScreenHeight);
  columns_ = taps(kScreenWidth, width_);
  rows_ = taps(kScreenHeight, height_);
  firstOut_.assign(kScreenHeight, height_);
  lastOut_.assign(kScreenHeight, 0);
  for (int y = 0; y < height_; ++y) {
    const Tap& r = rows_[static_cast<std::size_t>(y)];
    // Without a blend the same row is listed twice, which changes nothing. From 200 to 500 rows,
    // output row 2 blends source rows 0 and 1, so their ranges [0, 3) and [2, 5) overlap.
    const int sources[2] = {r.first, r.weight ? r.first + 1 : r.first};
    for (int s : sources) {
      firstOut_[static_cast<std::size_t>(s)] = std::min(firstOut_[static_cast<std::size_t>(s)], y);
      lastOut_[static_cast<std::size_t>(s)] =
          std::max(lastOut_[static_cast<std::size_t>(s)], y + 1);
    }
  }
  scaledRows_.assign(static_cast<std::size_t>(width_) * kScreenHeight, 0);
  changedOut_.assign(static_cast<std::size_t>(height_), 0);
  // The scaled rows were just cleared, so no row may be skipped as unchanged until the next update
  // has filled them.
  haveLast_ = false;
}

void FrameScaler::scaleSourceRow(const Rgb* src, Rgb* row) const {
  for (int x = 0; x < width_; ++x) {
    const Tap& c = columns_[static_cast<std::size_t>(x)];
    row[x] = c.weight ? blend(src[c.first], src[c.first + 1], c.weight) : src[c.first];
  }
}

void FrameScaler::writeOutputRow(int y, Rgb* dst) const {
  const Tap& r = rows_[static_cast<std::size_t>(y)];
  const Rgb* a = scaledRows_.data() + static_cast<std::size_t>(r.first) * width_;
  // Without a blend the row is copied, and the row after it, which does not exist past the last
  // source row, is never read.
  if (r.weight == 0) {
    std::memcpy(dst, a, static_cast<std::size_t>(width_) * sizeof(Rgb));
    return;
  }
  const Rgb* b = a + width_;
  for (int x = 0; x < width_; ++x) {
    dst[x] = blend(a[x], b[x], r.weight);
  }
}

RowSpan FrameScaler::update(const RgbFrame& in, Rgb* out, int pitch) {
  // Starts inside out, so that the first changed row sets both ends through min and max.
  RowSpan span{height_, 0};
  std::fill(changedOut_.begin(), changedOut_.end(), 0);
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth;
    if (haveLast_ && rowsEqual(in.data() + at, last_.data() + at)) {
      continue;
    }
    std::memcpy(last_.data() + at, in.data() + at, kScreenWidth * sizeof(Rgb));
    scaleSourceRow(in.data() + at, scaledRows_.data() + static_cast<std::size_t>(y) * width_);
    const int first = firstOut_[static_cast<std::size_t>(y)];
    const int last = lastOut_[static_cast<std::size_t>(y)];
    std::fill(changedOut_.begin() + first, changedOut_.begin() + last, 1);
    span.first = std::min(span.first, first);
    span.last = std::max(span.last, last);
  }
  haveLast_ = true;
  // Output is written only after every changed source row is rescaled, since an output row may
  // blend two of them. The span can also enclose rows that nothing changed; those are skipped.
  for (int y = span.first; y < span.last; ++y) {
    if (changedOut_[static_cast<std::size_t>(y)]) {
      writeOutputRow(y, out + static_cast<std::size_t>(y) * pitch);
    }
  }
  return span.empty() ? RowSpan{} : span;
}

}  // namespace zf
