/*
 * Turns a Surface's colour numbers into 32-bit pixels by table lookup. ConvertChangedRows builds a
 * table of pixel pairs from the shown colours, sends the rows that need it through ConvertRow and
 * reports which it wrote, while ConvertColumns does part of a single row straight from its
 * caller's colours. The surface's change marks are read here but not cleared, so the same rows
 * convert again until ForgetChanges is called.
 */
#include "pc/pixel_rows.h"

#include <array>
#include <cassert>
#include <cstring>

namespace pagedit {
namespace {

// Two neighbouring pixels at a time, by the pair of colour numbers: half the lookups.
using PixelPairs = std::array<std::uint64_t, 256>;

PixelPairs PairsOf(const std::array<std::uint32_t, 16>& colours) {
  PixelPairs pairs;
  for (int left = 0; left < 16; ++left)
    for (int right = 0; right < 16; ++right) {
      std::uint32_t two[2] = {colours[left], colours[right]};
      // The left pixel is the low nibble: left 1, right 2 is entry 0x21. Copying bytes keeps left
      // first in memory on either byte order.
      std::memcpy(&pairs[left | right << 4], two, sizeof two);
    }
  return pairs;
}

void ConvertRow(const std::uint8_t* source, const PixelPairs& pairs, std::uint32_t* target) {
  // Two pixels a step: an odd ScreenWidth would run past the row.
  for (int x = 0; x < ScreenWidth; x += 2) {
    const std::uint64_t two = pairs[(source[x] & 15) | (source[x + 1] & 15) << 4];
    std::memcpy(target + x, &two, sizeof two);
  }
}

}  // namespace

ConvertedRows ConvertChangedRows(const Surface& screen, std::span<std::uint32_t> pixels,
                                 bool every_row, PixelLayout layout) {
  assert(pixels.size() >= std::size_t{ScreenWidth} * ScreenHeight);
  const PixelPairs pairs =
      PairsOf(screen.ShownPixels(layout.RedShift, layout.GreenShift, layout.BlueShift));
  every_row = every_row || screen.ColoursChanged();
  ConvertedRows rows;
  for (int y = 0; y < ScreenHeight; ++y) {
    if (!every_row && !screen.RowChanged(y)) continue;
    ConvertRow(screen.Row(y), pairs, pixels.data() + std::size_t(y) * ScreenWidth);
    rows.set(y);
  }
  return rows;
}

void ConvertColumns(const std::uint8_t* numbers, const std::array<std::uint32_t, 16>& colours,
                    int first, int last, std::uint32_t* pixels) {
  for (int x = first; x <= last; ++x) pixels[x] = colours[numbers[x] & 15];
}

}  // namespace pagedit
