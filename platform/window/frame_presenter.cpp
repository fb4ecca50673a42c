// Converting and presenting the page. The renderer keeps the 640 x 480 page at the largest whole
// scale that fits the window, centred, with black around it.
#include "platform/window/frame_presenter.h"

#include <SDL.h>

#include <array>
#include <cassert>
#include <cstring>

namespace pagedit {
namespace {

std::array<std::uint32_t, 16> ArgbColours(const Surface& screen) {
  std::array<std::uint32_t, 16> argb;
  const std::array<DisplayColour, 16> colours = screen.ShownColours();
  for (int value = 0; value < 16; ++value) {
    const DisplayColour colour = colours[value];
    argb[value] = 0xFF000000u | std::uint32_t{colour.Red} << 16 | std::uint32_t{colour.Green} << 8 | colour.Blue;
  }
  return argb;
}

// Two neighbouring pixels at a time, by the pair of colour numbers: half the lookups.
using PixelPairs = std::array<std::uint64_t, 256>;

PixelPairs PairsOf(const std::array<std::uint32_t, 16>& argb) {
  PixelPairs pairs;
  for (int left = 0; left < 16; ++left)
    for (int right = 0; right < 16; ++right) {
      std::uint32_t two[2] = {argb[left], argb[right]};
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

ConvertedRows ConvertChangedRows(const Surface& screen, std::span<std::uint32_t> pixels) {
  assert(pixels.size() >= std::size_t{ScreenWidth} * ScreenHeight);
  const PixelPairs pairs = PairsOf(ArgbColours(screen));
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
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           ScreenWidth, ScreenHeight);
  if (!texture || SDL_RenderSetLogicalSize(renderer, ScreenWidth, ScreenHeight) != 0 ||
      SDL_RenderSetIntegerScale(renderer, SDL_TRUE) != 0) {
    error = SDL_GetError();
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return std::unique_ptr<FramePresenter>(new FramePresenter(renderer, texture));
}

FramePresenter::FramePresenter(SDL_Renderer* renderer, SDL_Texture* texture)
    : renderer_(renderer), texture_(texture), pixels_(std::size_t{ScreenWidth} * ScreenHeight) {}

FramePresenter::~FramePresenter() {
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
}

void FramePresenter::Present(Surface& screen) {
  const ConvertedRows rows = ConvertChangedRows(screen, pixels_);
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
