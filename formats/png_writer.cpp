#include "formats/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "host/output_file.h"

namespace pagedit {
namespace {

bool WriteRows(std::FILE* file, const Surface& screen) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, ScreenWidth, ScreenHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  const auto colours = screen.ShownColours();
  for (int index = 0; index < 16; ++index)
    palette[index] = {colours[index].Red, colours[index].Green, colours[index].Blue};
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < ScreenHeight; ++y) png_write_row(png, const_cast<png_bytep>(screen.Row(y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteScreenPng(const Surface& screen, const std::string& path, std::string& error) {
  return WriteOutputFile(path, [&screen](std::FILE* file) { return WriteRows(file, screen); }, error);
}

}  // namespace pagedit
