// Keeping the small images unpacked, each checked against its words at every put.
#include "platform/screen_unpacked.h"

#include <algorithm>

namespace zf {

// Finds an image by the address of its words and accepts the entry only if count and contents
// still match. On a miss, rowsOf refills an entry while keptRowsOf changes nothing. Both return
// pointers into the entry's own vectors, so a later rowsOf that refills that entry invalidates
// them.
std::optional<UnpackedRows> UnpackedImages::keptRowsOf(const std::int16_t* words,
                                                       std::size_t wordCount) const {
  for (const Entry& e : entries_) {
    if (e.data == words) {
      if (e.words.size() == wordCount && std::equal(e.words.begin(), e.words.end(), words)) {
        return UnpackedRows{e.rows.data(), e.mask.data(), e.stride};
      }
      // An address has at most one entry, since rowsOf refills it in place, so searching on is
      // useless.
      return std::nullopt;
    }
  }
  return std::nullopt;
}

UnpackedRows UnpackedImages::rowsOf(const std::int16_t* words, std::size_t wordCount,
                                    const std::uint8_t* bytes, int width, int height,
                                    int rowBytes) {
  Entry* slot = nullptr;
  for (Entry& e : entries_) {
    if (e.data == words) {
      if (e.words.size() == wordCount && std::equal(e.words.begin(), e.words.end(), words)) {
        return {e.rows.data(), e.mask.data(), e.stride};
      }
      slot = &e;  // the same array with other words in it: unpacked again in its place
      break;
    }
  }
  if (slot == nullptr) {
    // Replacement goes strictly in turn; a hit does not protect an entry.
    slot = &entries_[next_];
    next_ = (next_ + 1) % entries_.size();
  }
  constexpr int kPad = UnpackedRows::kPad;
  slot->data = words;
  slot->words.assign(words, words + wordCount);
  slot->stride = width + 2 * kPad;
  const auto stride = static_cast<std::size_t>(slot->stride);
  slot->rows.assign(stride * static_cast<std::size_t>(height), 0);
  slot->mask.assign(stride, 0);
  std::fill_n(slot->mask.begin() + kPad, width, std::uint8_t{0xFF});
  for (int r = 0; r < height; ++r, bytes += rowBytes) {
    std::uint8_t* out = slot->rows.data() + r * stride + kPad;
    for (int x = 0; x < width; ++x) {
      // The leftmost pixel sits in the top two bits: 0x1B unpacks to 0, 1, 2, 3.
      out[x] = static_cast<std::uint8_t>((bytes[x / 4] >> (6 - 2 * (x % 4))) & 3);
    }
  }
  return {slot->rows.data(), slot->mask.data(), slot->stride};
}

}  // namespace zf
