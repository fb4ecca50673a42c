#include "formats/screen_scaler.h"

#include <algorithm>

namespace pagedit {
namespace {

// A channel's sum over one output pixel's columns is at most 255 times the screen's width, in
// the units of Spans, so it takes 18 of the 21 bits each channel is given.
constexpr int ChannelBits = 21;
constexpr std::uint64_t ChannelMask = (std::uint64_t{1} << ChannelBits) - 1;
static_assert(255 * ScreenWidth <= ChannelMask);

}  // namespace

// In units where a screen pixel is `length` long and an output pixel `screen_length`, pixel s
// spans [s * length, (s + 1) * length) and output pixel i spans [i * screen_length, ...).
std::vector<ScreenScaler::Span> ScreenScaler::Spans(int screen_length, int length) {
  std::vector<Span> spans(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) {
    const int start = i * screen_length, end = start + screen_length;
    const int first = start / length, last = (end - 1) / length;
    spans[static_cast<std::size_t>(i)] = {
        first, last, static_cast<std::uint32_t>(std::min(end, (first + 1) * length) - start),
        static_cast<std::uint32_t>(end - last * length)};
  }
  return spans;
}

ScreenScaler::ScreenScaler(const Surface& screen, int longest_side) : screen_(screen) {
  const auto shown = screen.ShownColours();
  for (std::size_t colour = 0; colour < shown.size(); ++colour) {
    colours_[colour] = {shown[colour].Red, shown[colour].Green, shown[colour].Blue};
    packed_colours_[colour] = std::uint64_t{shown[colour].Red} |
                              std::uint64_t{shown[colour].Green} << ChannelBits |
                              std::uint64_t{shown[colour].Blue} << 2 * ChannelBits;
  }
  const int longest = std::max(ScreenWidth, ScreenHeight);
  if (longest_side >= longest) {
    factor_ = longest_side / longest;
    width_ = ScreenWidth * factor_;
    height_ = ScreenHeight * factor_;
    return;
  }
  width_ = std::max(1, (ScreenWidth * longest_side + longest / 2) / longest);
  height_ = std::max(1, (ScreenHeight * longest_side + longest / 2) / longest);
  columns_ = Spans(ScreenWidth, width_);
  rows_ = Spans(ScreenHeight, height_);
  column_sums_.resize(static_cast<std::size_t>(width_) * 3);
  sums_.resize(static_cast<std::size_t>(width_) * 3);
}

const std::vector<std::uint32_t>& ScreenScaler::ColumnSums(int screen_y) {
  if (screen_y == column_sums_row_) return column_sums_;
  const std::uint8_t* pixels = screen_.Row(screen_y);
  const auto packed = [this, pixels](int x) { return packed_colours_[pixels[x] & 15]; };
  const std::uint64_t whole = static_cast<std::uint64_t>(width_);
  std::uint32_t* sum = column_sums_.data();
  for (const Span span : columns_) {
    std::uint64_t channels = packed(span.First) * span.FirstWeight;
    if (span.Last > span.First) {
      std::uint64_t between = 0;
      for (int x = span.First + 1; x < span.Last; ++x) between += packed(x);
      channels += between * whole + packed(span.Last) * span.LastWeight;
    }
    for (int channel = 0; channel < 3; ++channel)
      *sum++ = static_cast<std::uint32_t>(channels >> channel * ChannelBits & ChannelMask);
  }
  column_sums_row_ = screen_y;
  return column_sums_;
}

void ScreenScaler::AddScreenRow(int screen_y, std::uint32_t weight) {
  const std::vector<std::uint32_t>& columns = ColumnSums(screen_y);
  for (std::size_t index = 0; index < sums_.size(); ++index)
    sums_[index] += columns[index] * weight;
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
  const Span span = rows_[static_cast<std::size_t>(y)];
  for (int screen_y = span.First; screen_y <= span.Last; ++screen_y)
    AddScreenRow(screen_y, screen_y == span.First  ? span.FirstWeight
                           : screen_y == span.Last ? span.LastWeight
                                                   : static_cast<std::uint32_t>(height_));
  // Every output pixel is covered by screen pixels of total weight ScreenWidth * ScreenHeight.
  // (The sums are read through a pointer of their own: rgb could alias any member.)
  const std::uint32_t total = ScreenWidth * ScreenHeight;
  const std::uint32_t* sums = sums_.data();
  for (std::size_t index = 0, count = sums_.size(); index < count; ++index)
    rgb[index] = static_cast<std::uint8_t>((sums[index] + total / 2) / total);
}

}  // namespace pagedit
