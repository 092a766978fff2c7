// The 8 by 8 character set of the modelled display, our own glyphs, built into the program.
#pragma once

#include <array>
#include <cstdint>

namespace zf {

// Eight rows of one glyph, top row first, the leftmost pixel in the highest bit.
using Glyph = std::array<std::uint8_t, 8>;

// The glyph of a character code; codes without a glyph of their own show a blank.
const Glyph& glyphOf(std::uint8_t code);

}  // namespace zf
