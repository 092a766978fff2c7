// The window and the sharp scaling of the 320x200 frame into its surface.
#include <algorithm>
#include <cstring>

#include "host/sdl/sdl_parts.h"

namespace zf::sdl {
namespace {

constexpr int kLogicalW = kScreenWidth;
constexpr int kTallH = 240;  // 200 rows of pixels 1.2 times as tall as wide: 4:3
constexpr int kTextRows = 25, kTextColumns = 40;

}  // namespace

std::unique_ptr<Video> Video::open(int barRows) {
  std::unique_ptr<Video> v(new Video());
  v->barRows_ = barRows;
  // Under X11 the window's surface is shared memory that the scaler writes straight into; a
  // renderer behind it would load a graphics library (often one the processor emulates)
  // only to copy the same pixels. A player's own SDL_FRAMEBUFFER_ACCELERATION still wins.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  SDL_Rect usable{0, 0, 1280, 960};
  SDL_GetDisplayUsableBounds(0, &usable);
  // The largest whole multiple of 320x240 that fits the desktop, borders allowed for.
  const int fit = std::max(1, std::min((usable.w - 16) / kLogicalW, (usable.h - 48) / kTallH));
  v->windowedW_ = kLogicalW * fit;
  v->windowedH_ = (kTallH + barRows) * fit;
  v->window_ = SDL_CreateWindow("Zimbro Fandle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                v->windowedW_, v->windowedH_, SDL_WINDOW_RESIZABLE);
  if (!v->window_) {
    return nullptr;
  }
  SDL_SetWindowMinimumSize(v->window_, kLogicalW, kScreenHeight);
  return v;
}

Video::~Video() {
  if (window_) {
    SDL_DestroyWindow(window_);
  }
}

SDL_Rect Video::layout(int outW, int outH) {
  const int pictureH = tallPixels_ ? kTallH : kScreenHeight;
  const int logicalH = pictureH + barRows_;
  // The largest picture of the display's shape that fits, centred, letterboxed; never
  // larger than the window, so a window made smaller than the frame shows it cut.
  int w = outW;
  int h = static_cast<int>(static_cast<long long>(outW) * logicalH / kLogicalW);
  if (h > outH) {
    h = outH;
    w = static_cast<int>(static_cast<long long>(outH) * kLogicalW / logicalH);
  }
  const int bar = h * barRows_ / logicalH;
  h -= bar;
  w = std::max(w, kScreenWidth);
  h = std::max(h, kScreenHeight);
  const int x = (outW - w) / 2, y = (outH - h - bar) / 2;
  bar_ = {x, y + h, w, bar};
  return {x, y, w, h};
}

bool Video::showsBlinkingText(const Screen& screen) {
  if (screen.graphicsMode()) {
    return false;
  }
  if (blinkCheckedVersion_ != screen.version()) {
    blinkCheckedVersion_ = screen.version();
    blinkingText_ = false;
    for (int row = 1; row <= kTextRows && !blinkingText_; ++row) {
      for (int column = 1; column <= kTextColumns; ++column) {
        if (screen.cellAttribute(row, column) & 0x80) {
          blinkingText_ = true;
          break;
        }
      }
    }
  }
  return blinkingText_;
}

std::optional<PitTicks> Video::nextRedraw(const Screen& screen, PitTicks real) {
  if (dirty_ || screen.version() != shownVersion_) {
    return real;
  }
  if (!showsBlinkingText(screen)) {
    return std::nullopt;
  }
  return nextBlinkTurn(real);
}

void Video::present(const Screen& screen, PitTicks real) {
  presentedWhole_ = false;
  const bool blinkOn = blinkLit(real);
  const bool blinkShown = showsBlinkingText(screen);
  if (!dirty_ && screen.version() == shownVersion_ && (!blinkShown || blinkOn == shownBlink_)) {
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) {
    return;
  }
  const bool whole = dirty_ || scaler_.width() == 0;
  presentedWhole_ = whole;
  if (whole) {
    dest_ = layout(surface->w, surface->h);
    if (scaler_.width() != dest_.w || scaler_.height() != dest_.h) {
      scaler_.resize(dest_.w, dest_.h);
    }
    scaler_.invalidate();
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  screen.render(rgb_, blinkOn);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    return;
  }
  // The scaler writes into the surface itself where its pixels are 32-bit XRGB and the
  // picture lies wholly inside it; elsewhere into a picture of its own, converted after.
  const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 && dest_.x >= 0 &&
                      dest_.y >= 0 && dest_.x + dest_.w <= surface->w &&
                      dest_.y + dest_.h <= surface->h;
  RowSpan rows;
  if (direct) {
    auto* base = static_cast<Uint8*>(surface->pixels) + dest_.y * surface->pitch +
                 dest_.x * static_cast<int>(sizeof(Rgb));
    rows = scaler_.update(rgb_, reinterpret_cast<Rgb*>(base),
                          surface->pitch / static_cast<int>(sizeof(Rgb)));
  } else {
    staging_.resize(static_cast<std::size_t>(dest_.w) * dest_.h);
    rows = scaler_.update(rgb_, staging_.data(), dest_.w);
    if (!rows.empty()) {
      SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
          staging_.data() + static_cast<std::size_t>(rows.first) * dest_.w, dest_.w,
          rows.last - rows.first, 32, dest_.w * static_cast<int>(sizeof(Rgb)),
          SDL_PIXELFORMAT_RGB888);
      if (picture) {
        SDL_Rect to{dest_.x, dest_.y + rows.first, dest_.w, rows.last - rows.first};
        if (SDL_MUSTLOCK(surface)) {
          SDL_UnlockSurface(surface);
        }
        SDL_BlitSurface(picture, nullptr, surface, &to);
        if (SDL_MUSTLOCK(surface)) {
          SDL_LockSurface(surface);
        }
        SDL_FreeSurface(picture);
      }
    }
  }
  if (SDL_MUSTLOCK(surface)) {
    SDL_UnlockSurface(surface);
  }
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!rows.empty()) {
    SDL_Rect changed{dest_.x, dest_.y + rows.first, dest_.w, rows.last - rows.first};
    SDL_Rect visible{0, 0, surface->w, surface->h};
    SDL_Rect sent;
    if (SDL_IntersectRect(&changed, &visible, &sent)) {
      SDL_UpdateWindowSurfaceRects(window_, &sent, 1);
    }
  }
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
