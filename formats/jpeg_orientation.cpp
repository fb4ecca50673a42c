// An Exif segment is an APP1 segment that starts "Exif\0\0", then a TIFF structure: a header
// naming its byte order and the offset of its first image directory, whose entries of 12 bytes
// (tag, type, count, value) hold the orientation as tag 0x0112, one SHORT. Only the segments
// before the first scan are metadata; the first Exif segment is the one viewers read.
#include "formats/jpeg_orientation.h"

#include <algorithm>
#include <array>
#include <optional>

#include "formats/jpeg_markers.h"

namespace pagedit {
namespace {

constexpr std::uint8_t StartOfImage = 0xD8, EndOfImage = 0xD9, StartOfScan = 0xDA, App1 = 0xE1;
constexpr std::array<std::uint8_t, 6> ExifIdentifier{'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint16_t TiffMagic = 42, OrientationTag = 0x0112, ShortType = 3;
constexpr std::uint64_t TiffHeaderSize = 8, DirectoryEntrySize = 12;

// The source with the count of bytes it has moved past, which is where it stands in the file.
class CountingSource final : public ByteSource {
 public:
  explicit CountingSource(ByteSource& source) : source_(source) {}
  std::uint64_t Size() const override { return source_.Size(); }
  bool Read(std::span<std::uint8_t> into) override {
    if (!source_.Read(into)) return false;
    position_ += into.size();
    return true;
  }
  bool Skip(std::uint64_t count) override {
    if (!source_.Skip(count)) return false;
    position_ += count;
    return true;
  }
  std::uint64_t Position() const { return position_; }

 private:
  ByteSource& source_;
  std::uint64_t position_ = 0;
};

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

// The rest of an Exif segment, after its identifier: the first one's orientation is read.
bool ReadExifBody(ByteSource& source, std::uint64_t size, JpegExif& exif) {
  if (exif.Identifiers.size() > 1) return source.Skip(size);
  std::vector<std::uint8_t> tiff(static_cast<std::size_t>(size));
  if (!source.Read(tiff)) return false;
  exif.Orientation = TiffOrientation(tiff);
  return true;
}

// One segment's body, of the size its length gives: an Exif segment's identifier is noted.
bool ReadSegmentBody(CountingSource& source, std::uint8_t marker, std::uint64_t size,
                     JpegExif& exif) {
  if (marker != App1 || size < ExifIdentifier.size()) return source.Skip(size);
  const std::uint64_t place = source.Position();
  std::array<std::uint8_t, ExifIdentifier.size()> identifier{};
  if (!source.Read(identifier)) return false;
  const std::uint64_t rest = size - identifier.size();
  if (identifier != ExifIdentifier) return source.Skip(rest);
  exif.Identifiers.push_back(place);
  return ReadExifBody(source, rest, exif);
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

JpegExif ReadJpegExif(ByteSource& jpeg) {
  CountingSource source(jpeg);
  JpegExif exif;
  std::array<std::uint8_t, 2> start{};
  if (!source.Read(start) || start[0] != 0xFF || start[1] != StartOfImage) return exif;
  for (int segment = 0; segment < LongestMarkerSearch; ++segment) {
    const std::optional<std::uint8_t> marker = ReadMarker(source);
    if (!marker || *marker == StartOfScan || *marker == EndOfImage) break;
    if (StandsAlone(*marker)) continue;
    std::array<std::uint8_t, 2> length{};
    if (!source.Read(length) || (length[0] << 8 | length[1]) < 2) break;
    if (!ReadSegmentBody(source, *marker, (length[0] << 8 | length[1]) - 2u, exif)) break;
  }
  return exif;
}

}  // namespace pagedit
