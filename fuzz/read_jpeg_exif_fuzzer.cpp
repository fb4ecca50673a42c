// Any bytes as a JPEG whose Exif segments name its orientation, and as the TIFF structure of
// one; and a small picture read upright in the orientation found.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "formats/decoded_picture.h"
#include "formats/jpeg_orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  pagedit::MemorySource source(bytes);
  const int orientation = pagedit::ReadJpegExif(source).Orientation;
  const int also = pagedit::TiffOrientation(bytes);
  if (orientation < 1 || orientation > 8 || also < 1 || also > 8) __builtin_trap();
  const int width = static_cast<int>(size % 7) + 1, height = static_cast<int>(size % 5) + 1;
  pagedit::UprightPictureRows rows(
      std::make_unique<pagedit::MemoryPicture>(
          width, height, std::vector<std::uint8_t>(std::size_t{4} * width * height, 9)),
      also == 1 ? orientation : also);
  std::vector<std::uint8_t> row(std::size_t{4} * rows.Width());
  while (rows.ReadRow(row)) {
  }
  return 0;
}
