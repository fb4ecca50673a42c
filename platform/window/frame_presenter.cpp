// Converting and presenting the page into the window's framebuffer, black around the page.
#include "platform/window/frame_presenter.h"

#include <SDL.h>

#include <algorithm>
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
    // Alpha is always full and red sits highest: red 0x12, green 0x34, blue 0x56 give 0xFF123456.
    // Red and green are widened first so that the shifts work on unsigned 32-bit values.
    argb[value] = 0xFF000000u | std::uint32_t{colour.Red} << 16 | std::uint32_t{colour.Green} << 8 | colour.Blue;
  }
  return argb;
}

// Two neighbouring pixels at a time, by the pair of colour numbers: half the lookups.
using PixelPairs = std::array<std::uint64_t, 256>;

PixelPairs PairsOf(const std::array<std::uint32_t, 16>& colours) {
  PixelPairs pairs;
  for (int left = 0; left < 16; ++left)
    for (int right = 0; right < 16; ++right) {
      std::uint32_t two[2] = {colours[left], colours[right]};
      // The left colour number is the low four bits of the index: left 1 and right 2 land at 33.
      // Copying the two pixels as bytes keeps the left one first in memory whatever the machine's
      // byte order.
      std::memcpy(&pairs[left | right << 4], two, sizeof two);
    }
  return pairs;
}

// Looks up two pixels a step, so ScreenWidth must be even, or the last step would read and write
// past the row. The masks keep the index within the 256 pairs, and the index must be built just as
// PairsOf builds it.
void ConvertRow(const std::uint8_t* source, const PixelPairs& pairs, std::uint32_t* target) {
  for (int x = 0; x < ScreenWidth; x += 2) {
    const std::uint64_t two = pairs[(source[x] & 15) | (source[x + 1] & 15) << 4];
    std::memcpy(target + x, &two, sizeof two);
  }
}

// ARGB8888 and XRGB8888 share their byte layout; anything else is converted on the way.
void StoreRow(SDL_Surface* target, const std::uint32_t* argb, int x, int y, int width) {
  // Rows are stepped by the pitch, in bytes, since a surface may pad its rows beyond their pixels.
  std::uint8_t* place = static_cast<std::uint8_t*>(target->pixels) + y * target->pitch;
  const std::uint32_t format = target->format->format;
  if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
    std::memcpy(place + x * 4, argb, static_cast<std::size_t>(width) * 4);
    return;
  }
  SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_ARGB8888, argb, width * 4, format,
                    place + x * target->format->BytesPerPixel, target->pitch);
}

// The rows of the window that a run of page rows covers.
SDL_Rect RowsRectangle(const PagePlacement& place, int first, int last) {
  // Both ends are included: rows 3 to 5 at scale 2 start 6 pixels below Top and are 6 high.
  return {place.Left, place.Top + first * place.Scale, ScreenWidth * place.Scale, (last - first + 1) * place.Scale};
}

}  // namespace

ConvertedRows ConvertChangedRows(const Surface& screen, std::span<std::uint32_t> pixels, bool every_row) {
  assert(pixels.size() >= std::size_t{ScreenWidth} * ScreenHeight);
  const PixelPairs pairs = PairsOf(ArgbColours(screen));
  // A changed colour alters pixels in rows whose colour numbers stayed the same, so every row has
  // to be converted again.
  every_row = every_row || screen.ColoursChanged();
  ConvertedRows rows;
  for (int y = 0; y < ScreenHeight; ++y) {
    if (!every_row && !screen.RowChanged(y)) continue;
    ConvertRow(screen.Row(y), pairs, pixels.data() + std::size_t(y) * ScreenWidth);
    rows.set(y);
  }
  return rows;
}

PagePlacement PlacePage(int window_width, int window_height) {
  PagePlacement place;
  // The smaller of the two whole ratios wins, and never less than 1. A window 2.5 pages wide and 3
  // high gets scale 2, with a quarter of a page's width free at each side and half its height
  // above and below. In a window smaller than the page, Left and Top stay 0 and DrawRows cuts off
  // the right and the bottom.
  place.Scale = std::max(1, std::min(window_width / ScreenWidth, window_height / ScreenHeight));
  place.Left = std::max(0, (window_width - ScreenWidth * place.Scale) / 2);
  place.Top = std::max(0, (window_height - ScreenHeight * place.Scale) / 2);
  return place;
}

FramePresenter::FramePresenter(SDL_Window* window) : window_(window), pixels_(std::size_t{ScreenWidth} * ScreenHeight) {}

void FramePresenter::Present(Surface& screen) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  // A new framebuffer (the window was resized or went full screen) starts black.
  const bool whole_window = redraw_needed_ || target != last_target_;
  // A whole redraw asks for every row, because the fill below blacks out the rows that did not
  // change too.
  const ConvertedRows rows = ConvertChangedRows(screen, pixels_, whole_window);
  screen.ForgetChanges();
  if (!target || rows.none()) return;
  // The fill has to come before DrawRows, or it would wipe out the page just drawn.
  if (whole_window) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  const PagePlacement place = PlacePage(target->w, target->h);
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  DrawRows(target, rows, place);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  // The row rectangles cover the page alone; the black around it reaches the window only when the
  // whole surface is sent.
  if (whole_window)
    SDL_UpdateWindowSurface(window_);
  else
    SendRows(rows, place);
  last_target_ = target;
  redraw_needed_ = false;
}

void FramePresenter::DrawRows(SDL_Surface* target, const ConvertedRows& rows, const PagePlacement& place) {
  // StoreRow does no clipping of its own, so the width is cut here to what the surface holds right
  // of Left.
  const int width = std::min(ScreenWidth * place.Scale, target->w - place.Left);
  scaled_row_.resize(static_cast<std::size_t>(ScreenWidth * place.Scale));
  for (int y = 0; y < ScreenHeight; ++y) {
    if (!rows.test(y)) continue;
    const std::uint32_t* source = pixels_.data() + std::size_t(y) * ScreenWidth;
    for (int x = 0; x < ScreenWidth; ++x)
      std::fill_n(scaled_row_.begin() + x * place.Scale, place.Scale, source[x]);
    // The row is widened once, each pixel repeated Scale times, and then stored Scale times
    // downwards, which keeps the pixels square.
    for (int copy = 0; copy < place.Scale; ++copy) {
      const int window_y = place.Top + y * place.Scale + copy;
      if (window_y < target->h) StoreRow(target, scaled_row_.data(), place.Left, window_y, width);
    }
  }
}

// One rectangle for each run of changed rows.
void FramePresenter::SendRows(const ConvertedRows& rows, const PagePlacement& place) {
  std::vector<SDL_Rect> rectangles;
  for (int y = 0; y < ScreenHeight;) {
    if (!rows.test(y)) {
      ++y;
      continue;
    }
    const int first = y;
    while (y < ScreenHeight && rows.test(y)) ++y;
    // y already stands one past the run: with rows 3, 4 and 5 changed, first is 3 and y is 6, so
    // the last row is 5.
    rectangles.push_back(RowsRectangle(place, first, y - 1));
  }
  SDL_UpdateWindowSurfaceRects(window_, rectangles.data(), static_cast<int>(rectangles.size()));
}

}  // namespace pagedit
