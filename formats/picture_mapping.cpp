// Everything is single-precision arithmetic with no library function on the way from the
// bytes to the colour numbers (the cube root is computed here): every IEEE host, the browser's
// included, gives the same numbers for the same pixels.
#include "formats/picture_mapping.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pagedit {
namespace {

// The sRGB transfer function undone, for each 8-bit value. Computed in double and rounded to
// float: the one place a library function is used, and its last bit cannot reach a float.
const std::array<float, 256>& LinearLevels() {
  static const std::array<float, 256> levels = [] {
    std::array<float, 256> table{};
    for (int value = 0; value < 256; ++value) {
      const double level = value / 255.0;
      table[value] = static_cast<float>(level <= 0.04045 ? level / 12.92
                                                         : std::pow((level + 0.055) / 1.055, 2.4));
    }
    return table;
  }();
  return levels;
}

// A first guess from the float's bits (a third of them, taken in float arithmetic so that a row
// of them goes in a few instructions), then two Newton steps: within a few millionths, and the
// same on every host. For 0 it gives a number below 1e-13.
float CubeRoot(float value) {
  std::int32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);  // std::bit_cast, which the browser's library lacks
  bits = static_cast<std::int32_t>(static_cast<float>(bits) * (1.0f / 3.0f)) + 0x2A514067;
  float root = 0;
  std::memcpy(&root, &bits, sizeof root);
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

// The two steps of Oklab: linear light to the cube roots of the cone responses, and those to
// lightness and the two opponent axes.
constexpr float ToCones[3][3] = {{0.4122214708f, 0.5363325363f, 0.0514459929f},
                                 {0.2119034982f, 0.6806995451f, 0.1073969566f},
                                 {0.0883024619f, 0.2817188376f, 0.6299787005f}};

float ConeRoot(int cone, float r, float g, float b) {
  return CubeRoot(ToCones[cone][0] * r + ToCones[cone][1] * g + ToCones[cone][2] * b);
}

PaletteMapping::Lab LabOf(float l, float m, float s) {
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

// A whole row at a time, each step over all its pixels, so that the steps run side by side
// (several pixels in one instruction where the compiler can); the same numbers as OklabOf.
void OklabRow(std::span<const std::uint8_t> rgba, std::vector<float>& scratch,
              std::vector<PaletteMapping::Lab>& lab) {
  const std::array<float, 256>& linear = LinearLevels();
  const std::size_t width = lab.size();
  scratch.resize(6 * width);
  float* r = scratch.data();
  float* g = r + width;
  float* b = g + width;
  float* roots[3] = {b + width, b + 2 * width, b + 3 * width};
  for (std::size_t x = 0; x < width; ++x) {
    r[x] = linear[rgba[4 * x]];
    g[x] = linear[rgba[4 * x + 1]];
    b[x] = linear[rgba[4 * x + 2]];
  }
  for (int cone = 0; cone < 3; ++cone)
    for (std::size_t x = 0; x < width; ++x) roots[cone][x] = ConeRoot(cone, r[x], g[x], b[x]);
  for (std::size_t x = 0; x < width; ++x) lab[x] = LabOf(roots[0][x], roots[1][x], roots[2][x]);
}

}  // namespace

PaletteMapping::Lab OklabOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const std::array<float, 256>& linear = LinearLevels();
  const float r = linear[red], g = linear[green], b = linear[blue];
  return LabOf(ConeRoot(0, r, g, b), ConeRoot(1, r, g, b), ConeRoot(2, r, g, b));
}

PaletteMapping::PaletteMapping(const std::array<DisplayColour, 16>& palette, int width)
    : width_(std::max(width, 0)),
      this_row_(static_cast<std::size_t>(width_) + 2),
      next_row_(static_cast<std::size_t>(width_) + 2),
      own_row_(static_cast<std::size_t>(width_)) {
  for (std::size_t index = 0; index < palette.size(); ++index) {
    const Lab colour = OklabOf(palette[index].Red, palette[index].Green, palette[index].Blue);
    palette_l_[index] = colour.L;
    palette_a_[index] = colour.A;
    palette_b_[index] = colour.B;
  }
}

// The first of equally near colours, so that a palette with a colour twice gives the lower
// number. The next pixel waits on this answer: the distances are independent of each other, and
// the least is found in four rounds without a branch, each keeping the nearer of two
// neighbours (the left one, of the lower numbers, when equal).
inline std::uint8_t PaletteMapping::Nearest(const Lab& colour) const {
  std::array<float, 16> distances{};
  std::array<std::uint8_t, 16> entries{};
  for (std::size_t index = 0; index < distances.size(); ++index) {
    const float dl = colour.L - palette_l_[index], da = colour.A - palette_a_[index],
                db = colour.B - palette_b_[index];
    distances[index] = dl * dl + da * da + db * db;
    entries[index] = static_cast<std::uint8_t>(index);
  }
  for (std::size_t count = distances.size() / 2; count >= 1; count /= 2) {
    for (std::size_t index = 0; index < count; ++index) {
      const bool right = distances[2 * index + 1] < distances[2 * index];
      entries[index] = right ? entries[2 * index + 1] : entries[2 * index];
      distances[index] = right ? distances[2 * index + 1] : distances[2 * index];
    }
  }
  return entries[0];
}

// Pixel x of the row is this_row_[x + 1]; the error for the pixel to the right is kept apart,
// out of memory, as the next pixel waits on it. A transparent pixel neither takes nor passes on
// any error, so what is drawn around a cut-out stays as it would be alone. The room beyond the
// edges takes what falls off them and is never read.
void PaletteMapping::MapRow(std::span<const std::uint8_t> rgba, std::span<std::uint8_t> colours) {
  std::swap(this_row_, next_row_);
  std::fill(next_row_.begin(), next_row_.end(), Lab{});
  OklabRow(rgba, scratch_, own_row_);
  // The rows by pointers of their own: a store into a row could otherwise be taken to move them.
  const Lab* own_row = own_row_.data();
  const Lab* this_row = this_row_.data();
  Lab* next_row = next_row_.data();
  Lab from_left{};
  for (int x = 0; x < width_; ++x) {
    const std::uint8_t* pixel = rgba.data() + 4 * x;
    if (pixel[3] < LeastOpaqueAlpha) {
      colours[x] = TransparentPixel;
      from_left = {};
      continue;
    }
    const Lab& own = own_row[x];
    const Lab above = this_row[x + 1];
    const Lab wanted = Clamped({own.L + above.L + from_left.L, own.A + above.A + from_left.A,
                                own.B + above.B + from_left.B});
    const std::uint8_t nearest = Nearest(wanted);
    colours[x] = nearest;
    const Lab error{wanted.L - palette_l_[nearest], wanted.A - palette_a_[nearest],
                    wanted.B - palette_b_[nearest]};
    from_left = {error.L * (7.0f / 16), error.A * (7.0f / 16), error.B * (7.0f / 16)};
    Spread(next_row[x], error, 3.0f / 16);
    Spread(next_row[x + 1], error, 5.0f / 16);
    Spread(next_row[x + 2], error, 1.0f / 16);
  }
}

}  // namespace pagedit
