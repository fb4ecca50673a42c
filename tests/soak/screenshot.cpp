/*
 * Reads a PNG through libpng into one byte per pixel, and gives an empty vector for a file that
 * cannot be opened, fails to decode or is not of the screen's size.
 */
#include "tests/soak/screenshot.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "pc/surface.h"

namespace pagedit::soak {

std::vector<std::uint8_t> ScreenshotPixels(const std::filesystem::path& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return {};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<std::uint8_t> pixels;
  // With no error handler given, libpng jumps back here when a later call fails.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
  }
  png_init_io(png, file.get());
  // Packing spreads pixels of 1, 2 or 4 bits to a byte each, so that a row of colour numbers is
  // ScreenWidth bytes.
  png_read_png(png, info, PNG_TRANSFORM_PACKING, nullptr);
  if (png_get_image_width(png, info) == ScreenWidth &&
      png_get_image_height(png, info) == ScreenHeight) {
    png_bytepp rows = png_get_rows(png, info);
    for (int y = 0; y < ScreenHeight; ++y)
      pixels.insert(pixels.end(), rows[y], rows[y] + ScreenWidth);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return pixels;
}

}  // namespace pagedit::soak
