// The page's picture: the frame scaled by the window's own sharp scaler to the canvas's size
// in device pixels, and only the rows that changed handed to the page.
#pragma once

#include <cstdint>
#include <vector>

#include "host/present/frame_scaler.h"
#include "platform/screen.h"

namespace zf {

class WebPicture {
 public:
  // Shows the frame on the canvas, at the size the page asks for now.
  void show(const Screen& screen, bool blinkOn);
  // Whether the canvas still has the size of the last frame shown (a resize clears it).
  bool fitsCanvas() const;

 private:
  FrameScaler scaler_;
  std::vector<Rgb> pixels_;  // RGBA bytes as the canvas takes them
  RgbFrame rgb_{};
};

}  // namespace zf
