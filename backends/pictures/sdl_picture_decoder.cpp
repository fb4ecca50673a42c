#include "backends/pictures/sdl_picture_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace pagedit {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Each row of the decoded surface seen as a surface of one row, with the palette and the
// colour key of the whole, converted to RGBA: a keyed pixel becomes transparent.
class SdlPictureRows final : public PictureRows {
 public:
  explicit SdlPictureRows(SurfaceHandle picture) : picture_(std::move(picture)) {}
  int Width() const override { return picture_->w; }
  int Height() const override { return picture_->h; }
  bool ReadRow(std::span<std::uint8_t> rgba) override;

 private:
  SurfaceHandle RowSurface(int row) const;

  SurfaceHandle picture_;
  int next_row_ = 0;
};

SurfaceHandle SdlPictureRows::RowSurface(int row) const {
  SDL_Surface* whole = picture_.get();
  SurfaceHandle view(SDL_CreateRGBSurfaceWithFormatFrom(
      static_cast<std::uint8_t*>(whole->pixels) + row * whole->pitch, whole->w, 1,
      whole->format->BitsPerPixel, whole->pitch, whole->format->format));
  if (!view) return nullptr;
  if (whole->format->palette && SDL_SetSurfacePalette(view.get(), whole->format->palette) != 0)
    return nullptr;
  Uint32 key = 0;
  if (SDL_GetColorKey(whole, &key) == 0) SDL_SetColorKey(view.get(), SDL_TRUE, key);
  return view;
}

bool SdlPictureRows::ReadRow(std::span<std::uint8_t> rgba) {
  const std::size_t row_size = std::size_t{4} * static_cast<std::size_t>(picture_->w);
  if (next_row_ >= picture_->h || rgba.size() < row_size) return false;
  const SurfaceHandle view = RowSurface(next_row_++);
  if (!view) return false;
  const SurfaceHandle converted(SDL_ConvertSurfaceFormat(view.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!converted) return false;
  std::memcpy(rgba.data(), converted->pixels, row_size);
  return true;
}

}  // namespace

std::unique_ptr<PictureRows> SdlPictureDecoder::Decode(const std::string& host_name) {
  SurfaceHandle picture(IMG_Load(host_name.c_str()));
  if (!picture || picture->w <= 0 || picture->h <= 0) return nullptr;
  return std::make_unique<SdlPictureRows>(std::move(picture));
}

}  // namespace pagedit
