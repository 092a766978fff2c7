// The window and the sharp scaling of the 320x200 frame.
#include <algorithm>
#include <cstring>

#include "host/sdl/sdl_parts.h"

namespace zf::sdl {
namespace {

constexpr int kLogicalW = kScreenWidth;
constexpr int kTallH = 240;  // 200 rows of pixels 1.2 times as tall as wide: 4:3

// Whether OpenGL here is drawn by the processor (llvmpipe and the like, as under Xvfb or in a
// virtual machine). There a GL renderer costs far more than SDL's own software renderer
// writing straight into the window.
bool openGlIsSoftware() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) {
    return true;
  }
  bool software = true;
  if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    software = !name || std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
               std::strstr(name, "swrast") || std::strstr(name, "Software");
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return software;
}

}  // namespace

std::unique_ptr<Video> Video::open() {
  std::unique_ptr<Video> v(new Video());
  if (openGlIsSoftware()) {
    // Hints, so that a player's own SDL_RENDER_DRIVER still wins.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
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
                                    SDL_RENDERER_PRESENTVSYNC);
  if (!v->renderer_) {
    v->renderer_ = SDL_CreateRenderer(v->window_, -1, 0);
  }
  if (!v->renderer_) {
    return nullptr;
  }
  return v;
}

Video::~Video() {
  if (frame_) SDL_DestroyTexture(frame_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

SDL_Rect Video::layout(int outW, int outH) const {
  const int logicalH = tallPixels_ ? kTallH : kScreenHeight;
  // The largest picture of the display's shape that fits, centred, letterboxed; never
  // smaller than the frame itself.
  int w = outW;
  int h = static_cast<int>(static_cast<long long>(outW) * logicalH / kLogicalW);
  if (h > outH) {
    h = outH;
    w = static_cast<int>(static_cast<long long>(outH) * kLogicalW / logicalH);
  }
  w = std::max(w, kScreenWidth);
  h = std::max(h, kScreenHeight);
  return {(outW - w) / 2, (outH - h) / 2, w, h};
}

void Video::present(const Screen& screen, PitTicks now, bool force) {
  const bool blinkOn = blinkLit(now);
  const bool blinkMatters = !screen.graphicsMode();
  if (!force && !dirty_ && screen.version() == shownVersion_ &&
      (!blinkMatters || blinkOn == shownBlink_)) {
    return;
  }
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const SDL_Rect dest = layout(outW, outH);
  if (!frame_ || scaler_.width() != dest.w || scaler_.height() != dest.h) {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                               dest.w, dest.h);
    scaler_.resize(dest.w, dest.h);
    if (!frame_) {
      return;
    }
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
  }
  screen.render(rgb_, blinkOn);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(frame_, nullptr, &pixels, &pitch) != 0) {
    return;
  }
  scaler_.scale(rgb_, static_cast<Rgb*>(pixels), pitch / static_cast<int>(sizeof(Rgb)));
  SDL_UnlockTexture(frame_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, frame_, nullptr, &dest);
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
