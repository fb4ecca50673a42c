// Pictures of any colours onto the screen's 16: each pixel becomes the colour number nearest to
// it in Oklab, a perceptual colour space, and what it misses by is spread onto the pixels not
// yet mapped (Floyd-Steinberg), so that areas keep their mean colour. Pixels under half alpha
// are transparent. One routine for every host: the same decoded pixels give the same page.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/surface.h"

namespace pagedit {

// A mapped pixel that is not drawn.
constexpr std::uint8_t TransparentPixel = 16;

// Maps the rows of one picture, top row first; it carries what each row misses by into the next.
class PaletteMapping {
 public:
  PaletteMapping(const std::array<DisplayColour, 16>& palette, int width);
  // rgba: width pixels of red, green, blue and alpha bytes; colours: width colour numbers or
  // TransparentPixel.
  void MapRow(std::span<const std::uint8_t> rgba, std::span<std::uint8_t> colours);

  struct Lab {
    float L = 0, A = 0, B = 0;
  };

 private:
  std::uint8_t Nearest(const Lab& colour) const;

  std::array<float, 16> palette_l_{}, palette_a_{}, palette_b_{};
  int width_ = 0;
  // The errors that reach this row and the next, one pixel of room at each end.
  std::vector<Lab> this_row_, next_row_;
  std::vector<Lab> own_row_;
  std::vector<float> scratch_;
};

// The Oklab colour of an 8-bit sRGB colour, computed the same way on every host.
PaletteMapping::Lab OklabOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace pagedit
