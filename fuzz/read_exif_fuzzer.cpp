// Any bytes as a JPEG or a PNG whose Exif data names its orientation, and as the TIFF structure
// of such data: every orientation one of the eight, every byte to spoil within the file; and a
// small picture read upright in each orientation found.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "formats/decoded_picture.h"
#include "formats/jpeg_orientation.h"
#include "formats/png_orientation.h"

namespace {

void Check(const pagedit::PictureExif& exif, std::size_t size) {
  if (exif.Orientation < pagedit::UprightOrientation || exif.Orientation > pagedit::LastOrientation)
    __builtin_trap();
  for (const pagedit::SpoiltByte& spoilt : exif.Spoilers)
    if (spoilt.Offset >= size) __builtin_trap();
}

void ReadUpright(int orientation, std::size_t size) {
  const int width = static_cast<int>(size % 7) + 1, height = static_cast<int>(size % 5) + 1;
  pagedit::UprightPictureRows rows(
      std::make_unique<pagedit::MemoryPicture>(
          width, height, std::vector<std::uint8_t>(std::size_t{4} * width * height, 9)),
      orientation);
  std::vector<std::uint8_t> row(std::size_t{4} * rows.Width());
  while (rows.ReadRow(row)) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  pagedit::MemorySource jpeg(bytes), png(bytes);
  const pagedit::PictureExif from_jpeg = pagedit::ReadJpegExif(jpeg),
                             from_png = pagedit::ReadPngExif(png);
  Check(from_jpeg, size);
  Check(from_png, size);
  const int from_tiff = pagedit::TiffOrientation(bytes);
  Check({from_tiff, {}}, size);
  for (const int orientation : {from_jpeg.Orientation, from_png.Orientation, from_tiff})
    ReadUpright(orientation, size);
  return 0;
}
