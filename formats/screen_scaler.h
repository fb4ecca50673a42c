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
  // The screen pixels one output pixel covers along one axis: First to Last, the two ends by
  // how much of them is covered, the ones between whole.
  struct Span {
    int First, Last;
    std::uint32_t FirstWeight, LastWeight;
  };
  static std::vector<Span> Spans(int screen_length, int length);
  const std::vector<std::uint32_t>& ColumnSums(int screen_y);
  void AddScreenRow(int screen_y, std::uint32_t weight);

  const Surface& screen_;
  std::array<std::array<std::uint32_t, 3>, 16> colours_{};
  // The same colours with their three channels side by side in one number, far enough apart
  // that a sum across an output pixel's columns cannot carry from one into the next.
  std::array<std::uint64_t, 16> packed_colours_{};
  int width_ = 0, height_ = 0, factor_ = 0;  // factor_ 0 when shrinking
  std::vector<Span> columns_, rows_;
  // Screen row column_sums_row_ summed over each output pixel's columns, per channel; the row
  // an output row shares with the next is summed once.
  std::vector<std::uint32_t> column_sums_;
  int column_sums_row_ = -1;
  std::vector<std::uint32_t> sums_;  // per output pixel and channel of the row built
};

}  // namespace pagedit
