// The small images the game puts again and again (the walking buyer, the clock's marker, the
// conveyor's mark), kept unpacked to one byte a pixel, so that a put combines the screen's
// row eight pixels at a time rather than looking up every packed byte's four pixels anew.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zf {

// An image's rows unpacked (pixels 0..3, one byte each) with kPad zero bytes either side, and
// a row of the same shape that is 0xFF over the image and 0 in the padding: a put combines
// whole aligned words of the screen, the padding and the mask keeping the pixels beside the
// image as they are.
struct UnpackedRows {
  // Wide enough that two puts a few pixels apart can read both images over all the words
  // either touches (Screen::putImagesXor).
  static constexpr int kPad = 16;
  const std::uint8_t* rows = nullptr;
  const std::uint8_t* mask = nullptr;
  int stride = 0;  // bytes from one row to the next: width + 2 kPad
};

class UnpackedImages {
 public:
  // Images of more pixels are put straight from their packed bytes: they are put once or
  // seldom (the pictures of a screen), and keeping them would only push out the small ones.
  // Hyam (63 x 21), who slides across at every week's end, is kept.
  static constexpr int kMostPixels = 2048;

  // The unpacked rows of the image whose `wordCount` words (header included) start at
  // `words`: its header says width x height, its packed rows are `bytes`. Unpacked at the
  // first put and kept while the image's words stay exactly what they were: the words are
  // compared at every put, since the game may load or capture other pixels into the same
  // array at any time.
  UnpackedRows rowsOf(const std::int16_t* words, std::size_t wordCount, const std::uint8_t* bytes,
                      int width, int height, int rowBytes);
  // The rows already kept for the image at `words` when its words are still those; nothing
  // is unpacked or taken out, so that the images kept stay as they are.
  std::optional<UnpackedRows> keptRowsOf(const std::int16_t* words, std::size_t wordCount) const;

 private:
  struct Entry {
    const std::int16_t* data = nullptr;  // where the image's words were when it was kept
    std::vector<std::int16_t> words;     // the words it had then, header included
    std::vector<std::uint8_t> rows, mask;
    int stride = 0;
  };
  // Enough for every small image a pass of the play field puts.
  std::array<Entry, 16> entries_;
  unsigned next_ = 0;  // the entry the next new image takes, in turn
};

}  // namespace zf
