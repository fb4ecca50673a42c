#include "formats/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "formats/screen_scaler.h"
#include "host/output_file.h"

namespace pagedit {
namespace {

void WriteIndexedRows(png_structp png, png_infop info, const Surface& screen) {
  png_set_IHDR(png, info, ScreenWidth, ScreenHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  const auto colours = screen.ShownColours();
  for (int index = 0; index < 16; ++index)
    palette[index] = {colours[index].Red, colours[index].Green, colours[index].Blue};
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < ScreenHeight; ++y) png_write_row(png, const_cast<png_bytep>(screen.Row(y)));
}

// One row at a time, so a large picture costs one row of memory.
void WriteScaledRows(png_structp png, png_infop info, ScreenScaler& scaler,
                     std::vector<png_byte>& row) {
  png_set_IHDR(png, info, static_cast<png_uint_32>(scaler.Width()),
               static_cast<png_uint_32>(scaler.Height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // A thumbnail is made while the file manager waits: runs matched and nothing else, after the
  // filter that turns flat areas into runs, is small for a page of text and quick for a busy one.
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  for (int y = 0; y < scaler.Height(); ++y) {
    scaler.Row(y, row.data());
    png_write_row(png, row.data());
  }
}

// write fills in the header and the rows; a libpng error comes back here as false.
template <typename Write>
bool WritePng(std::FILE* file, const Write& write) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  write(png, info);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::function<bool(std::FILE*)> ScreenPngWriter(const Surface& screen, int longest_side) {
  if (longest_side == 0)
    return [&screen](std::FILE* file) {
      return WritePng(file, [&screen](png_structp png, png_infop info) {
        WriteIndexedRows(png, info, screen);
      });
    };
  return [&screen, longest_side](std::FILE* file) {
    ScreenScaler scaler(screen, longest_side);
    // Allocated before libpng's jump point, whose longjmp would skip its destructor.
    std::vector<png_byte> row(static_cast<std::size_t>(scaler.Width()) * 3);
    return WritePng(
        file, [&](png_structp png, png_infop info) { WriteScaledRows(png, info, scaler, row); });
  };
}

bool WriteScreenPng(const Surface& screen, const std::string& path, std::string& error) {
  return WriteOutputFile(path, ScreenPngWriter(screen, 0), error);
}

bool WriteScaledScreenPng(const Surface& screen, int longest_side, const std::string& path,
                          std::string& error) {
  return WriteOutputFile(path, ScreenPngWriter(screen, longest_side), error);
}

}  // namespace pagedit
