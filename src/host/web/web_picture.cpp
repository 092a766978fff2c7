// The page's picture through the frame scaler, converted to the canvas's byte order.
#include "host/web/web_picture.h"

#include <emscripten.h>

namespace {

// The canvas's size in device pixels, as width << 16 | height.
EM_JS(int, zf_canvas_size, (), { return Module.zfCanvasSize(); });
EM_JS(void, zf_present_rows, (const void* rgba, int width, int height, int first, int last),
      { Module.zfPresentRows(rgba, width, height, first, last); });

// 0x00RRGGBB to the bytes R, G, B, 255 of a little-endian word.
inline zf::Rgb canvasOrder(zf::Rgb p) {
  return 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

}  // namespace

namespace zf {

bool WebPicture::fitsCanvas() const {
  const int size = zf_canvas_size();
  return (size >> 16) == scaler_.width() && (size & 0xFFFF) == scaler_.height();
}

void WebPicture::show(const Screen& screen, bool blinkOn) {
  const int size = zf_canvas_size();
  const int wantW = size >> 16, wantH = size & 0xFFFF;
  if (wantW != scaler_.width() || wantH != scaler_.height()) {
    scaler_.resize(wantW, wantH);
    pixels_.assign(static_cast<std::size_t>(scaler_.width()) * scaler_.height(), 0);
  }
  // The frame in the canvas's own byte order, which the scaler keeps: no pass over the
  // output to convert it.
  screen.render(rgb_, blinkOn, canvasOrder);
  const RowSpan rows = scaler_.update(rgb_, pixels_.data(), scaler_.width());
  if (rows.empty()) {
    return;
  }
  zf_present_rows(pixels_.data(), scaler_.width(), scaler_.height(), rows.first, rows.last);
}

}  // namespace zf
