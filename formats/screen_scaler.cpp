#include "formats/screen_scaler.h"

#include <algorithm>

namespace pagedit {

// In units where a screen pixel is `length` long and an output pixel `screen_length`, pixel s
// spans [s * length, (s + 1) * length) and output pixel i spans [i * screen_length, ...).
std::vector<ScreenScaler::Share> ScreenScaler::Shares(int screen_length, int length) {
  std::vector<Share> shares(static_cast<std::size_t>(screen_length));
  for (int s = 0; s < screen_length; ++s) {
    const int start = s * length, end = start + length;
    const int first = start / screen_length, boundary = (first + 1) * screen_length;
    shares[static_cast<std::size_t>(s)] = {
        first, static_cast<std::uint32_t>(std::min(end, boundary) - start)};
  }
  return shares;
}

ScreenScaler::ScreenScaler(const Surface& screen, int longest_side) : screen_(screen) {
  const auto shown = screen.ShownColours();
  for (std::size_t colour = 0; colour < shown.size(); ++colour)
    colours_[colour] = {shown[colour].Red, shown[colour].Green, shown[colour].Blue};
  const int longest = std::max(ScreenWidth, ScreenHeight);
  if (longest_side >= longest) {
    factor_ = longest_side / longest;
    width_ = ScreenWidth * factor_;
    height_ = ScreenHeight * factor_;
    return;
  }
  width_ = std::max(1, (ScreenWidth * longest_side + longest / 2) / longest);
  height_ = std::max(1, (ScreenHeight * longest_side + longest / 2) / longest);
  columns_ = Shares(ScreenWidth, width_);
  rows_ = Shares(ScreenHeight, height_);
  sums_.resize(static_cast<std::size_t>(width_) * 3);
}

void ScreenScaler::AddScreenRow(int screen_y, std::uint32_t weight) {
  const std::uint8_t* pixels = screen_.Row(screen_y);
  const std::uint32_t pixel_width = static_cast<std::uint32_t>(width_);
  for (int x = 0; x < ScreenWidth; ++x) {
    const auto& colour = colours_[pixels[x] & 15];
    const Share share = columns_[static_cast<std::size_t>(x)];
    std::uint32_t* sum = sums_.data() + static_cast<std::size_t>(share.First) * 3;
    const std::uint32_t first = share.Weight * weight, rest = (pixel_width - share.Weight) * weight;
    for (int channel = 0; channel < 3; ++channel) sum[channel] += colour[channel] * first;
    if (rest == 0) continue;
    for (int channel = 0; channel < 3; ++channel) sum[channel + 3] += colour[channel] * rest;
  }
}

void ScreenScaler::Row(int y, std::uint8_t* rgb) {
  if (factor_ > 0) {
    const std::uint8_t* pixels = screen_.Row(y / factor_);
    for (int x = 0; x < width_; ++x, rgb += 3) {
      const auto& colour = colours_[pixels[x / factor_] & 15];
      for (int channel = 0; channel < 3; ++channel)
        rgb[channel] = static_cast<std::uint8_t>(colour[channel]);
    }
    return;
  }
  std::fill(sums_.begin(), sums_.end(), 0u);
  // The screen rows this output row covers, each by its share.
  const std::uint32_t row_height = static_cast<std::uint32_t>(height_);
  const int top = y * ScreenHeight / height_;
  for (int screen_y = top; screen_y < ScreenHeight; ++screen_y) {
    const Share share = rows_[static_cast<std::size_t>(screen_y)];
    if (share.First > y) break;
    AddScreenRow(screen_y, share.First == y ? share.Weight : row_height - share.Weight);
  }
  // Every output pixel is covered by screen pixels of total weight ScreenWidth * ScreenHeight.
  const std::uint32_t total = ScreenWidth * ScreenHeight;
  for (std::size_t index = 0; index < sums_.size(); ++index)
    rgb[index] = static_cast<std::uint8_t>((sums_[index] + total / 2) / total);
}

}  // namespace pagedit
