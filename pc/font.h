// The 8 x 8 glyphs of code page 437, all 256 codes. Row 0 is the top row; bit 7 of a row byte
// is the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace pagedit {

using Glyph = std::array<std::uint8_t, 8>;
extern const std::array<Glyph, 256> Cp437Glyphs;

}  // namespace pagedit
