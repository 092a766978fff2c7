// The window and the sharp scaling of the 320x200 frame.
#include <algorithm>

#include "host/sdl/sdl_parts.h"

namespace zf::sdl {
namespace {

constexpr int kLogicalW = kScreenWidth;
constexpr int kTallH = 240;  // 200 rows of pixels 1.2 times as tall as wide: 4:3
// Blinking text turns about twice a second, as on the colour display.
constexpr PitTicks kBlinkHalfPeriod = kPitHz * 4 / 15;

}  // namespace

std::unique_ptr<Video> Video::open() {
  std::unique_ptr<Video> v(new Video());
  SDL_Rect usable{0, 0, 1280, 960};
  SDL_GetDisplayUsableBounds(0, &usable);
  // The largest whole multiple of 320x240 that fits the desktop, borders allowed for.
  const int fit = std::max(1, std::min((usable.w - 16) / kLogicalW, (usable.h - 48) / kTallH));
  v->windowedW_ = kLogicalW * fit;
  v->windowedH_ = kTallH * fit;
  v->window_ = SDL_CreateWindow("Zimbro Fandle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                v->windowedW_, v->windowedH_,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!v->window_) {
    return nullptr;
  }
  SDL_SetWindowMinimumSize(v->window_, kLogicalW, kScreenHeight);
  v->renderer_ = SDL_CreateRenderer(v->window_, -1,
                                    SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (!v->renderer_) {
    v->renderer_ = SDL_CreateRenderer(v->window_, -1, SDL_RENDERER_TARGETTEXTURE);
  }
  if (!v->renderer_) {
    return nullptr;
  }
  v->frame_ = SDL_CreateTexture(v->renderer_, SDL_PIXELFORMAT_XRGB8888,
                                SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  if (!v->frame_) {
    return nullptr;
  }
  SDL_SetTextureScaleMode(v->frame_, SDL_ScaleModeNearest);
  return v;
}

Video::~Video() {
  if (scaled_) SDL_DestroyTexture(scaled_);
  if (frame_) SDL_DestroyTexture(frame_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void Video::layout(int outW, int outH, SDL_Rect& dest, int& scaleX, int& scaleY) const {
  const int logicalH = tallPixels_ ? kTallH : kScreenHeight;
  // The largest picture of the display's shape that fits, centred, letterboxed.
  int w = outW;
  int h = static_cast<int>(static_cast<long long>(outW) * logicalH / kLogicalW);
  if (h > outH) {
    h = outH;
    w = static_cast<int>(static_cast<long long>(outH) * kLogicalW / logicalH);
  }
  dest = {(outW - w) / 2, (outH - h) / 2, w, h};
  scaleX = std::max(1, w / kScreenWidth);
  scaleY = std::max(1, h / kScreenHeight);
}

void Video::present(const Screen& screen, PitTicks now, bool force) {
  const bool blinkOn = (now / kBlinkHalfPeriod) % 2 == 0;
  const bool blinkMatters = !screen.graphicsMode();
  if (!force && !dirty_ && screen.version() == shownVersion_ &&
      (!blinkMatters || blinkOn == shownBlink_)) {
    return;
  }
  screen.render(rgb_, blinkOn);
  SDL_UpdateTexture(frame_, nullptr, rgb_.data(), kScreenWidth * sizeof(Rgb));

  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_Rect dest;
  int sx = 1, sy = 1;
  layout(outW, outH, dest, sx, sy);
  // Whole-number scale with nearest sampling into a texture of its own...
  const int wantW = kScreenWidth * sx, wantH = kScreenHeight * sy;
  if (!scaled_ || scaledW_ != wantW || scaledH_ != wantH) {
    if (scaled_) SDL_DestroyTexture(scaled_);
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_TARGET,
                                wantW, wantH);
    scaledW_ = wantW;
    scaledH_ = wantH;
    if (scaled_) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (scaled_ && SDL_SetRenderTarget(renderer_, scaled_) == 0) {
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    // ...then a linear blend of at most one pixel to the exact size: sharp, never blurred.
    SDL_RenderCopy(renderer_, scaled_, nullptr, &dest);
  } else {
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, frame_, nullptr, &dest);
  }
  SDL_RenderPresent(renderer_);
  shownVersion_ = screen.version();
  shownBlink_ = blinkOn;
  dirty_ = false;
}

void Video::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (full) {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowedW_, windowedH_);
  } else {
    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  dirty_ = true;
}

void Video::toggleAspect() {
  tallPixels_ = !tallPixels_;
  dirty_ = true;
}

}  // namespace zf::sdl
