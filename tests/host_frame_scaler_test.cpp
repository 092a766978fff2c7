// The window's scaler: whole-number scales copy pixels exactly; other sizes blend at most
// one output pixel at each edge between two source pixels, so the picture stays sharp.
#include <gtest/gtest.h>

#include <vector>

#include "host/present/frame_scaler.h"
#include "platform/screen.h"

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

// The browser's path: the frame rendered in the canvas's byte order (R, G, B, opaque alpha)
// and scaled to an odd size keeps that order and its alpha, blended pixels too.
TEST(FrameScaler, AFrameInAnotherByteOrderKeepsItAndItsAlphaThroughTheBlends) {
  Screen screen;
  screen.enterGraphicsMode();
  screen.setColours(0, 1);  // black, with cyan, magenta and white
  for (int x = 0; x < kScreenWidth; ++x) {
    screen.plot(x, 0, x % 2 ? 2 : 3);
  }
  const auto canvasWord = [](Rgb p) -> Rgb {
    return 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
  };
  RgbFrame plain, canvas;
  screen.render(plain, false);
  screen.render(canvas, false, canvasWord);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    ASSERT_EQ(canvas[i], canvasWord(plain[i])) << i;
  }
  FrameScaler s;
  s.resize(777, 555);
  std::vector<Rgb> fromPlain(static_cast<std::size_t>(777) * 555);
  std::vector<Rgb> fromCanvas(fromPlain.size());
  s.scale(plain, fromPlain.data(), 777);
  FrameScaler t;
  t.resize(777, 555);
  t.scale(canvas, fromCanvas.data(), 777);
  int blended = 0;
  for (std::size_t i = 0; i < fromPlain.size(); ++i) {
    ASSERT_EQ(fromCanvas[i], canvasWord(fromPlain[i])) << i;
    blended += fromPlain[i] != plain[0] && fromPlain[i] != plain[1] && fromPlain[i] != 0;
  }
  EXPECT_GT(blended, 0);  // the case does go through the blends
}

// The rows that changed, rescaled into what the last update left, give the same picture as
// scaling the whole frame afresh; and they are all that is written.
TEST(FrameScaler, AnUpdateRescalesOnlyTheRowsThatChanged) {
  struct Size {
    int w, h;
  } sizes[] = {{960, 720}, {1000, 750}, {320, 200}};
  for (const Size& size : sizes) {
    SCOPED_TRACE(size.w);
    FrameScaler s;
    s.resize(size.w, size.h);
    std::vector<Rgb> out(static_cast<std::size_t>(size.w) * size.h);
    RgbFrame in = stripes();
    const RowSpan all = s.update(in, out.data(), size.w);
    EXPECT_EQ(all.first, 0);
    EXPECT_EQ(all.last, size.h);
    EXPECT_TRUE(s.update(in, out.data(), size.w).empty()) << "nothing changed";

    // Two far-apart source rows change: rows 10 and 150.
    for (int x = 0; x < kScreenWidth; ++x) {
      in[10 * kScreenWidth + x] = 0x5555FF;
      in[150 * kScreenWidth + x] = 0xFF55FF;
    }
    std::vector<Rgb> before = out;
    const RowSpan changed = s.update(in, out.data(), size.w);
    std::vector<Rgb> fresh(out.size());
    FrameScaler whole;
    whole.resize(size.w, size.h);
    whole.scale(in, fresh.data(), size.w);
    EXPECT_EQ(out, fresh);
    // Only the output rows that take from rows 10 and 150 (and their blended neighbours)
    // were written; rows between them are left alone.
    EXPECT_LE(changed.first, 10 * size.h / kScreenHeight);
    EXPECT_GE(changed.last, 151 * size.h / kScreenHeight);
    int written = 0;
    for (int y = 0; y < size.h; ++y) {
      written += s.wrote(y) ? 1 : 0;
      if (!s.wrote(y)) {
        for (int x = 0; x < size.w; ++x) {
          ASSERT_EQ(out[y * size.w + x], before[y * size.w + x]) << y;
        }
      }
    }
    EXPECT_LE(written, 2 * (size.h / kScreenHeight + 2));
    EXPECT_GE(written, 2 * (size.h / kScreenHeight));
  }
}

TEST(FrameScaler, AfterInvalidateOrResizeEveryRowIsWrittenAgain) {
  FrameScaler s;
  s.resize(640, 400);
  std::vector<Rgb> out(640 * 400);
  const RgbFrame in = stripes();
  s.update(in, out.data(), 640);
  s.invalidate();
  const RowSpan again = s.update(in, out.data(), 640);
  EXPECT_EQ(again.first, 0);
  EXPECT_EQ(again.last, 400);
  s.resize(960, 600);
  std::vector<Rgb> bigger(960 * 600);
  const RowSpan resized = s.update(in, bigger.data(), 960);
  EXPECT_EQ(resized.last - resized.first, 600);
}

}  // namespace
}  // namespace zf
