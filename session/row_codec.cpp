/*
 * Turns pixels into runs of one colour and back; StepTaker stores the rows of its undo steps this
 * way. PackRows takes the longest run at each position, and UnpackRows fills a buffer the caller
 * has already sized, accepting only data that fills it exactly.
 */
#include "session/row_codec.h"

#include <algorithm>
#include <cstring>

namespace pagedit {
namespace {

constexpr std::size_t ShortRunLimit = 15, LongRunLimit = 0xFFFF;

}  // namespace

std::vector<std::uint8_t> PackRows(std::span<const std::uint8_t> pixels) {
  std::vector<std::uint8_t> packed;
  packed.reserve(pixels.size() / 8 + 16);
  for (std::size_t at = 0; at < pixels.size();) {
    const std::uint8_t colour = pixels[at] & 15;
    const std::size_t limit = std::min(pixels.size(), at + LongRunLimit);
    std::size_t end = at + 1;
    while (end < limit && (pixels[end] & 15) == colour) ++end;
    const std::size_t run = end - at;
    if (run <= ShortRunLimit) {
      packed.push_back(static_cast<std::uint8_t>(colour << 4 | run));
    } else {
      // A run of 20 in colour 3 becomes 0x30, 0x14, 0x00.
      packed.push_back(static_cast<std::uint8_t>(colour << 4));
      packed.push_back(static_cast<std::uint8_t>(run & 0xFF));
      packed.push_back(static_cast<std::uint8_t>(run >> 8));
    }
    at = end;
  }
  packed.shrink_to_fit();
  return packed;
}

bool UnpackRows(std::span<const std::uint8_t> packed, std::span<std::uint8_t> out) {
  std::size_t filled = 0;
  for (std::size_t at = 0; at < packed.size();) {
    const std::uint8_t colour = packed[at] >> 4;
    std::size_t run = packed[at] & 15;
    ++at;
    if (run == 0) {
      if (at + 2 > packed.size()) return false;
      run = packed[at] | static_cast<std::size_t>(packed[at + 1]) << 8;
      at += 2;
    }
    // Since filled never passes out.size(), the subtraction cannot wrap. Runs written before a
    // refusal stay in out.
    if (run > out.size() - filled) return false;
    std::memset(out.data() + filled, colour, run);
    filled += run;
  }
  return filled == out.size();
}

}  // namespace pagedit
