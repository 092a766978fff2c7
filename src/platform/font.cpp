// The character set: the glyphs drawn under assets/font, packed into the program at build.
#include "platform/font.h"

namespace zf {

extern const std::uint8_t kBuiltinFont[256][8];

const Glyph& glyphOf(std::uint8_t code) {
  static const auto table = [] {
    std::array<Glyph, 256> t{};
    for (int c = 0; c < 256; ++c) {
      for (int r = 0; r < 8; ++r) {
        t[c][r] = kBuiltinFont[c][r];
      }
    }
    return t;
  }();
  return table[code];
}

}  // namespace zf
