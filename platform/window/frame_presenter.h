// The page on the window: colour numbers become 32-bit pixels through the 16 shown colours,
// only for the rows that changed, and go up to a texture that the renderer scales sharply.
// The texture takes the renderer's own preferred byte order, so the upload needs no swizzle.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/surface.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace pagedit {

using ConvertedRows = std::bitset<ScreenHeight>;

// Where red and blue go in a 32-bit pixel: 0xAARRGGBB or 0xAABBGGRR.
enum class PixelOrder { Argb, Abgr };

// Converts the rows changed since the screen's last ForgetChanges (every row when the colours
// changed) into pixels, ScreenWidth a row; other rows of pixels are left alone.
ConvertedRows ConvertChangedRows(const Surface& screen, std::span<std::uint32_t> pixels,
                                 PixelOrder order = PixelOrder::Argb);

class FramePresenter {
 public:
  // Returns nullptr and a reason when the window has no renderer.
  static std::unique_ptr<FramePresenter> Create(SDL_Window* window, std::string& error);
  ~FramePresenter();
  FramePresenter(const FramePresenter&) = delete;
  FramePresenter& operator=(const FramePresenter&) = delete;

  // Shows what changed on the screen and forgets the changes; does nothing when nothing
  // changed and the window needs no redraw.
  void Present(Surface& screen);
  // The window lost its contents (exposed, resized, full screen): show the page again.
  void NeedRedraw() { redraw_needed_ = true; }

 private:
  FramePresenter(SDL_Renderer* renderer, SDL_Texture* texture, PixelOrder order);
  void Upload(const ConvertedRows& rows);

  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  PixelOrder order_;
  std::vector<std::uint32_t> pixels_;
  bool redraw_needed_ = true;
};

}  // namespace pagedit
