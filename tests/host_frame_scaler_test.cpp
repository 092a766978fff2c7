// The window's scaler: whole-number scales copy pixels exactly; other sizes blend at most
// one output pixel at each edge between two source pixels, so the picture stays sharp.
#include <gtest/gtest.h>

#include <vector>

#include "host/frame_scaler.h"

namespace zf {
namespace {

// Columns of alternating black and white: every source edge is a hard one.
RgbFrame stripes() {
  RgbFrame f{};
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      f[y * kScreenWidth + x] = ((x + y) % 2) ? 0xFFFFFF : 0x000000;
    }
  }
  return f;
}

TEST(FrameScaler, WholeNumberScalesCopyEveryPixelExactly) {
  const RgbFrame in = stripes();
  for (int k : {1, 2, 3}) {
    SCOPED_TRACE(k);
    FrameScaler s;
    s.resize(kScreenWidth * k, kScreenHeight * k);
    std::vector<Rgb> out(static_cast<std::size_t>(s.width()) * s.height());
    s.scale(in, out.data(), s.width());
    for (int y = 0; y < s.height(); ++y) {
      for (int x = 0; x < s.width(); ++x) {
        ASSERT_EQ(out[y * s.width() + x], in[(y / k) * kScreenWidth + x / k]) << x << "," << y;
      }
    }
  }
}

// Hard black and white edges between every two columns (across) or rows (down).
RgbFrame edges(bool across) {
  RgbFrame f{};
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      f[y * kScreenWidth + x] = ((across ? x : y) % 2) ? 0xFFFFFF : 0x000000;
    }
  }
  return f;
}

TEST(FrameScaler, OtherSizesBlendAtMostOnePixelAtEachEdge) {
  struct Size {
    int w, h;
  } sizes[] = {{960, 720}, {1280, 960}, {1000, 750}, {700, 480}};
  for (bool across : {true, false}) {
    const RgbFrame in = edges(across);
    for (const Size& size : sizes) {
      SCOPED_TRACE(std::to_string(size.w) + (across ? " across" : " down"));
      FrameScaler s;
      s.resize(size.w, size.h);
      std::vector<Rgb> out(static_cast<std::size_t>(size.w) * size.h);
      s.scale(in, out.data(), size.w);
      const int length = across ? size.w : size.h;
      // Along the line: between two pure runs there is never more than one blended pixel,
      // and far more pixels stay pure than blend.
      int blendedRun = 0, pure = 0;
      for (int i = 0; i < length; ++i) {
        const Rgb p = across ? out[i] : out[static_cast<std::size_t>(i) * size.w];
        if (p == 0 || p == 0xFFFFFF) {
          ++pure;
          blendedRun = 0;
        } else {
          ASSERT_LE(++blendedRun, 1) << "at " << i;
        }
      }
      EXPECT_GT(pure, length / 2);
    }
  }
}

TEST(FrameScaler, AWholeColourFieldStaysThatColour) {
  RgbFrame in;
  in.fill(0x55FFFF);
  FrameScaler s;
  s.resize(1111, 777);
  std::vector<Rgb> out(static_cast<std::size_t>(1111) * 777);
  s.scale(in, out.data(), 1111);
  for (Rgb p : out) {
    ASSERT_EQ(p, 0x55FFFFu);
  }
}

}  // namespace
}  // namespace zf
