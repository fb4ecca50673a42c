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

// A row or a column of the decoded surface seen as a surface of its own, with the palette and
// the colour key of the whole, converted to RGBA: a keyed pixel becomes transparent.
class SdlPicture final : public StoredPicture {
 public:
  explicit SdlPicture(SurfaceHandle picture) : picture_(std::move(picture)) {}
  int Width() const override { return picture_->w; }
  int Height() const override { return picture_->h; }
  bool ReadStoredRow(int row, std::span<std::uint8_t> rgba) override;
  bool ReadStoredColumn(int column, std::span<std::uint8_t> rgba) override;

 private:
  SurfaceHandle Region(int x, int y, int width, int height) const;
  bool ReadRegion(int x, int y, int width, int height, std::span<std::uint8_t> rgba) const;

  SurfaceHandle picture_;
};

// A column starts within a byte only where pixels fill whole bytes.
SurfaceHandle SdlPicture::Region(int x, int y, int width, int height) const {
  SDL_Surface* whole = picture_.get();
  // SDL counts one byte a pixel even for 1-bit pixels, so column 3 would start 24 pixels along.
  // Rows and column 0 start at x = 0 and pass.
  if (x != 0 && whole->format->BitsPerPixel < 8) return nullptr;
  // The view keeps the pitch of the whole, which makes a column work: with 3 bytes a pixel and a
  // pitch of 300, column 7 starts at byte 21 and its next pixel is at 321.
  SurfaceHandle view(SDL_CreateRGBSurfaceWithFormatFrom(
      static_cast<std::uint8_t*>(whole->pixels) + y * whole->pitch +
          x * whole->format->BytesPerPixel,
      width, height, whole->format->BitsPerPixel, whole->pitch, whole->format->format));
  if (!view) return nullptr;
  if (whole->format->palette && SDL_SetSurfacePalette(view.get(), whole->format->palette) != 0)
    return nullptr;
  Uint32 key = 0;
  if (SDL_GetColorKey(whole, &key) == 0) SDL_SetColorKey(view.get(), SDL_TRUE, key);
  return view;
}

bool SdlPicture::ReadRegion(int x, int y, int width, int height,
                            std::span<std::uint8_t> rgba) const {
  const std::size_t size = std::size_t{4} * static_cast<std::size_t>(width) * std::size_t(height);
  if (rgba.size() < size) return false;
  const SurfaceHandle view = Region(x, y, width, height);
  if (!view) return false;
  const SurfaceHandle converted(SDL_ConvertSurfaceFormat(view.get(), SDL_PIXELFORMAT_RGBA32, 0));
  // The copy below takes the rows as lying end to end, so a converted surface with padded rows is
  // refused.
  if (!converted || converted->pitch != 4 * width) return false;
  std::memcpy(rgba.data(), converted->pixels, size);
  return true;
}

bool SdlPicture::ReadStoredRow(int row, std::span<std::uint8_t> rgba) {
  return row >= 0 && row < picture_->h && ReadRegion(0, row, picture_->w, 1, rgba);
}

bool SdlPicture::ReadStoredColumn(int column, std::span<std::uint8_t> rgba) {
  return column >= 0 && column < picture_->w && ReadRegion(column, 0, 1, picture_->h, rgba);
}

// The loader of the one kind the header showed: SDL_image's own IMG_Load would guess the kind
// again from the bytes and could decode one that was never measured.
SDL_Surface* LoadOfKind(SDL_RWops* source, PictureKind kind) {
  switch (kind) {
    case PictureKind::Png: return IMG_LoadPNG_RW(source);
    case PictureKind::Jpeg: return IMG_LoadJPG_RW(source);
    case PictureKind::Gif: return IMG_LoadGIF_RW(source);
    case PictureKind::Bmp: return IMG_LoadBMP_RW(source);
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<StoredPicture> SdlPictureDecoder::Decode(const std::string& host_name,
                                                         PictureKind kind) {
  SDL_RWops* source = SDL_RWFromFile(host_name.c_str(), "rb");
  if (!source) return nullptr;
  SurfaceHandle picture(LoadOfKind(source, kind));
  SDL_RWclose(source);
  if (!picture || picture->w <= 0 || picture->h <= 0) return nullptr;
  return std::make_unique<SdlPicture>(std::move(picture));
}

}  // namespace pagedit
