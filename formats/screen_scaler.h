// The screen at another size, as RGB rows: a thumbnail of the page. Shrinking averages every
// screen pixel an output pixel covers, weighted by how much of it is covered, so a one-pixel
// stroke still shows; growing copies each pixel a whole number of times, so nothing blurs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/surface.h"

namespace pagedit {

class ScreenScaler {
 public:
  // longest_side at least 1. Below the screen's width the picture is longest_side wide with
  // the screen's proportions; from there on it is the largest whole multiple of the screen
  // that is not wider than longest_side.
  ScreenScaler(const Surface& screen, int longest_side);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Output row y (0..Height() - 1), three bytes a pixel, into rgb of 3 * Width() bytes.
  void Row(int y, std::uint8_t* rgb);

 private:
  // A screen pixel's share of at most two neighbouring output pixels along one axis.
  struct Share {
    int First;             // the first output pixel it falls in
    std::uint32_t Weight;  // how much of it falls in First; the rest falls in First + 1
  };
  static std::vector<Share> Shares(int screen_length, int length);
  void AddScreenRow(int screen_y, std::uint32_t weight);

  const Surface& screen_;
  std::array<std::array<std::uint32_t, 3>, 16> colours_{};
  int width_ = 0, height_ = 0, factor_ = 0;  // factor_ 0 when shrinking
  std::vector<Share> columns_, rows_;
  std::vector<std::uint32_t> sums_;  // per output pixel and channel of the row built
};

}  // namespace pagedit
