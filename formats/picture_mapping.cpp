// Everything is single-precision arithmetic with no library function on the way from the
// bytes to the colour numbers (the cube root is computed here): every IEEE host, the browser's
// included, gives the same numbers for the same pixels.
#include "formats/picture_mapping.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace pagedit {
namespace {

// The sRGB transfer function undone, for each 8-bit value. Computed in double and rounded to
// float: the one place a library function is used, and its last bit cannot reach a float.
const std::array<float, 256>& LinearLevels() {
  static const std::array<float, 256> levels = [] {
    std::array<float, 256> table{};
    for (int value = 0; value < 256; ++value) {
      const double level = value / 255.0;
      table[value] = static_cast<float>(level <= 0.04045 ? level / 12.92 : std::pow((level + 0.055) / 1.055, 2.4));
    }
    return table;
  }();
  return levels;
}

// A first guess from the float's bits, then two Newton steps: within a few millionths, and the
// same on every host.
float CubeRoot(float value) {
  if (value <= 0) return 0;
  float root = std::bit_cast<float>(std::bit_cast<std::uint32_t>(value) / 3 + 0x2A514067u);
  for (int step = 0; step < 2; ++step) root = (2.0f * root + value / (root * root)) * (1.0f / 3.0f);
  return root;
}

// Oklab spans L 0..1 and a, b well within -0.5..0.5 for every sRGB colour. A wanted colour is
// kept inside these bounds, so what is carried on stays bounded however far a picture's
// colours lie from the palette's.
constexpr float LowestL = 0.0f, HighestL = 1.0f, ChromaBound = 0.5f;

PaletteMapping::Lab Clamped(PaletteMapping::Lab colour) {
  return {std::clamp(colour.L, LowestL, HighestL), std::clamp(colour.A, -ChromaBound, ChromaBound),
          std::clamp(colour.B, -ChromaBound, ChromaBound)};
}

// Under half of 255 is transparent: 127 and below.
constexpr std::uint8_t LeastOpaqueAlpha = 128;

void Spread(PaletteMapping::Lab& into, const PaletteMapping::Lab& error, float weight) {
  into.L += error.L * weight;
  into.A += error.A * weight;
  into.B += error.B * weight;
}

}  // namespace

PaletteMapping::Lab OklabOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const std::array<float, 256>& linear = LinearLevels();
  const float r = linear[red], g = linear[green], b = linear[blue];
  const float l = CubeRoot(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
  const float m = CubeRoot(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
  const float s = CubeRoot(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

PaletteMapping::PaletteMapping(const std::array<DisplayColour, 16>& palette, int width)
    : width_(std::max(width, 0)),
      this_row_(static_cast<std::size_t>(width_) + 2),
      next_row_(static_cast<std::size_t>(width_) + 2) {
  for (std::size_t index = 0; index < palette.size(); ++index) {
    const Lab colour = OklabOf(palette[index].Red, palette[index].Green, palette[index].Blue);
    palette_l_[index] = colour.L;
    palette_a_[index] = colour.A;
    palette_b_[index] = colour.B;
  }
}

// The first of equally near colours, so that a palette with a colour twice gives the lower number.
std::uint8_t PaletteMapping::Nearest(const Lab& colour) const {
  std::array<float, 16> distances{};
  for (std::size_t index = 0; index < distances.size(); ++index) {
    const float dl = colour.L - palette_l_[index], da = colour.A - palette_a_[index], db = colour.B - palette_b_[index];
    distances[index] = dl * dl + da * da + db * db;
  }
  return static_cast<std::uint8_t>(std::min_element(distances.begin(), distances.end()) - distances.begin());
}

// Pixel x of the row is this_row_[x + 1]. A transparent pixel neither takes nor passes on any
// error, so what is drawn around a cut-out stays as it would be alone.
void PaletteMapping::MapRow(std::span<const std::uint8_t> rgba, std::span<std::uint8_t> colours) {
  std::swap(this_row_, next_row_);
  std::fill(next_row_.begin(), next_row_.end(), Lab{});
  for (int x = 0; x < width_; ++x) {
    const std::uint8_t* pixel = rgba.data() + 4 * x;
    if (pixel[3] < LeastOpaqueAlpha) {
      colours[x] = TransparentPixel;
      continue;
    }
    const Lab own = OklabOf(pixel[0], pixel[1], pixel[2]);
    const Lab carried = this_row_[x + 1];
    const Lab wanted = Clamped({own.L + carried.L, own.A + carried.A, own.B + carried.B});
    const std::uint8_t nearest = Nearest(wanted);
    colours[x] = nearest;
    const Lab error{wanted.L - palette_l_[nearest], wanted.A - palette_a_[nearest], wanted.B - palette_b_[nearest]};
    Spread(this_row_[x + 2], error, 7.0f / 16);
    Spread(next_row_[x], error, 3.0f / 16);
    Spread(next_row_[x + 1], error, 5.0f / 16);
    Spread(next_row_[x + 2], error, 1.0f / 16);
  }
  // The room beyond the edges takes what falls off them; it is never read.
}

}  // namespace pagedit
