// A TIFF structure: a header naming its byte order ("II" little-endian, "MM" big-endian), the
// number 42 and the offset of its first image directory, whose entries of 12 bytes (tag, type,
// count, value) hold the orientation as tag 0x0112, one SHORT. Offsets count from the header.
#include "formats/exif_orientation.h"

#include <optional>

namespace pagedit {
namespace {

constexpr std::uint16_t TiffMagic = 42, OrientationTag = 0x0112, ShortType = 3;
constexpr std::uint64_t TiffHeaderSize = 8, DirectoryEntrySize = 12;

// Numbers of the TIFF structure in the byte order its header names; nothing where a number
// would reach past its bytes.
struct TiffNumbers {
  std::span<const std::uint8_t> Bytes;
  bool BigEndian = false;

  std::optional<std::uint32_t> At(std::uint64_t offset, std::uint64_t width) const {
    if (offset > Bytes.size() || width > Bytes.size() - offset) return std::nullopt;
    std::uint32_t value = 0;
    for (std::uint64_t index = 0; index < width; ++index) {
      const std::uint64_t byte = BigEndian ? offset + index : offset + width - 1 - index;
      value = value << 8 | Bytes[static_cast<std::size_t>(byte)];
    }
    return value;
  }
};

std::optional<TiffNumbers> ReadTiffHeader(std::span<const std::uint8_t> tiff) {
  if (tiff.size() < TiffHeaderSize || tiff[0] != tiff[1] || (tiff[0] != 'I' && tiff[0] != 'M'))
    return std::nullopt;
  const TiffNumbers numbers{tiff, tiff[0] == 'M'};
  if (numbers.At(2, 2) != TiffMagic) return std::nullopt;
  return numbers;
}

}  // namespace

int TiffOrientation(std::span<const std::uint8_t> tiff) {
  const std::optional<TiffNumbers> numbers = ReadTiffHeader(tiff);
  if (!numbers) return UprightOrientation;
  const std::optional<std::uint32_t> directory = numbers->At(4, 4);
  const std::optional<std::uint32_t> entries =
      directory ? numbers->At(*directory, 2) : std::nullopt;
  if (!entries) return UprightOrientation;
  for (std::uint64_t entry = 0; entry < *entries; ++entry) {
    const std::uint64_t at = std::uint64_t{*directory} + 2 + DirectoryEntrySize * entry;
    const std::optional<std::uint32_t> tag = numbers->At(at, 2);
    if (!tag) return UprightOrientation;
    if (*tag != OrientationTag) continue;
    const std::optional<std::uint32_t> value = numbers->At(at + 8, 2);
    if (numbers->At(at + 2, 2) != ShortType || numbers->At(at + 4, 4).value_or(0) == 0 || !value ||
        *value < UprightOrientation || *value > LastOrientation)
      return UprightOrientation;
    return static_cast<int>(*value);
  }
  return UprightOrientation;
}

}  // namespace pagedit
