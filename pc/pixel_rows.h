// The page as 32-bit pixels for a backend to show: colour numbers become pixels through the 16
// shown colours, only for the rows that changed, in the byte order the backend's display takes.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>

#include "pc/surface.h"

namespace pagedit {

using ConvertedRows = std::bitset<ScreenHeight>;

// Where each colour channel stands in a pixel; alpha is always the top byte, opaque.
struct PixelLayout {
  int RedShift, GreenShift, BlueShift;
};
constexpr PixelLayout ArgbPixels{16, 8, 0};  // a window's framebuffer
constexpr PixelLayout RgbaPixels{0, 8, 16};  // a canvas's bytes, on a little-endian machine

// Converts the rows changed since the screen's last ForgetChanges (every row when the colours
// changed, or when every_row asks for it) into pixels, ScreenWidth a row; other rows of pixels
// are left alone.
ConvertedRows ConvertChangedRows(const Surface& screen, std::span<std::uint32_t> pixels,
                                 bool every_row = false, PixelLayout layout = ArgbPixels);

// Columns first..last of a row of colour numbers as pixels of these 16 colours, into the same
// columns of a row of pixels.
void ConvertColumns(const std::uint8_t* numbers, const std::array<std::uint32_t, 16>& colours,
                    int first, int last, std::uint32_t* pixels);

}  // namespace pagedit
