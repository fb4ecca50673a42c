// Converting and presenting the page. The renderer keeps the 640 x 480 page at the largest whole
// scale that fits the window, centred, with black around it.
#include "platform/window/frame_presenter.h"

#include <SDL.h>

#include <array>
#include <cassert>
#include <cstring>
#include <utility>

namespace pagedit {
namespace {

std::array<std::uint32_t, 16> PixelColours(const Surface& screen, PixelOrder order) {
  std::array<std::uint32_t, 16> pixels;
  const std::array<DisplayColour, 16> colours = screen.ShownColours();
  for (int value = 0; value < 16; ++value) {
    const DisplayColour colour = colours[value];
    const std::uint32_t first = order == PixelOrder::Argb ? colour.Red : colour.Blue;
    const std::uint32_t last = order == PixelOrder::Argb ? colour.Blue : colour.Red;
    pixels[value] = 0xFF000000u | first << 16 | std::uint32_t{colour.Green} << 8 | last;
  }
  return pixels;
}

// Bytes R, G, B, A in memory (ABGR8888) are what GL renderers upload without converting
// (twice as fast on a software GL); other renderers list only ARGB8888.
std::pair<std::uint32_t, PixelOrder> PreferredFormat(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0)
    for (std::uint32_t index = 0; index < info.num_texture_formats; ++index)
      if (info.texture_formats[index] == SDL_PIXELFORMAT_ABGR8888) return {SDL_PIXELFORMAT_ABGR8888, PixelOrder::Abgr};
  return {SDL_PIXELFORMAT_ARGB8888, PixelOrder::Argb};
}

// Two neighbouring pixels at a time, by the pair of colour numbers: half the lookups.
using PixelPairs = std::array<std::uint64_t, 256>;

PixelPairs PairsOf(const std::array<std::uint32_t, 16>& colours) {
  PixelPairs pairs;
  for (int left = 0; left < 16; ++left)
    for (int right = 0; right < 16; ++right) {
      std::uint32_t two[2] = {colours[left], colours[right]};
      std::memcpy(&pairs[left | right << 4], two, sizeof two);
    }
  return pairs;
}

void ConvertRow(const std::uint8_t* source, const PixelPairs& pairs, std::uint32_t* target) {
  for (int x = 0; x < ScreenWidth; x += 2) {
    const std::uint64_t two = pairs[(source[x] & 15) | (source[x + 1] & 15) << 4];
    std::memcpy(target + x, &two, sizeof two);
  }
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
  if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) return renderer;
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

ConvertedRows ConvertChangedRows(const Surface& screen, std::span<std::uint32_t> pixels, PixelOrder order) {
  assert(pixels.size() >= std::size_t{ScreenWidth} * ScreenHeight);
  const PixelPairs pairs = PairsOf(PixelColours(screen, order));
  const bool every_row = screen.ColoursChanged();
  ConvertedRows rows;
  for (int y = 0; y < ScreenHeight; ++y) {
    if (!every_row && !screen.RowChanged(y)) continue;
    ConvertRow(screen.Row(y), pairs, pixels.data() + std::size_t(y) * ScreenWidth);
    rows.set(y);
  }
  return rows;
}

std::unique_ptr<FramePresenter> FramePresenter::Create(SDL_Window* window, std::string& error) {
  SDL_Renderer* renderer = CreateRenderer(window);
  if (!renderer) {
    error = SDL_GetError();
    return nullptr;
  }
  const auto [format, order] = PreferredFormat(renderer);
  SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
  if (!texture || SDL_RenderSetLogicalSize(renderer, ScreenWidth, ScreenHeight) != 0 ||
      SDL_RenderSetIntegerScale(renderer, SDL_TRUE) != 0) {
    error = SDL_GetError();
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return std::unique_ptr<FramePresenter>(new FramePresenter(renderer, texture, order));
}

FramePresenter::FramePresenter(SDL_Renderer* renderer, SDL_Texture* texture, PixelOrder order)
    : renderer_(renderer), texture_(texture), order_(order), pixels_(std::size_t{ScreenWidth} * ScreenHeight) {}

FramePresenter::~FramePresenter() {
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
}

void FramePresenter::Present(Surface& screen) {
  const ConvertedRows rows = ConvertChangedRows(screen, pixels_, order_);
  screen.ForgetChanges();
  if (rows.none() && !redraw_needed_) return;
  Upload(rows);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  redraw_needed_ = false;
}

// One upload for each run of changed rows.
void FramePresenter::Upload(const ConvertedRows& rows) {
  int y = 0;
  while (y < ScreenHeight) {
    if (!rows.test(y)) {
      ++y;
      continue;
    }
    const int first = y;
    while (y < ScreenHeight && rows.test(y)) ++y;
    const SDL_Rect band{0, first, ScreenWidth, y - first};
    SDL_UpdateTexture(texture_, &band, pixels_.data() + std::size_t(first) * ScreenWidth,
                      ScreenWidth * int{sizeof(std::uint32_t)});
  }
}

}  // namespace pagedit
