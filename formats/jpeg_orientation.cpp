#include "formats/jpeg_orientation.h"

#include <array>
#include <optional>
#include <vector>

#include "formats/jpeg_markers.h"

namespace pagedit {
namespace {

constexpr std::uint8_t StartOfImage = 0xD8, EndOfImage = 0xD9, StartOfScan = 0xDA, App1 = 0xE1;
constexpr std::array<std::uint8_t, 6> ExifIdentifier{'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint8_t SpoiltIdentifier = 'X';

// The rest of an Exif segment, after its identifier: the first one's orientation is read.
bool ReadExifBody(ByteSource& source, std::uint64_t size, PictureExif& exif) {
  if (exif.Spoilers.size() > 1) return source.Skip(size);
  std::vector<std::uint8_t> tiff(static_cast<std::size_t>(size));
  if (!source.Read(tiff)) return false;
  exif.Orientation = TiffOrientation(tiff);
  return true;
}

// One segment's body, of the size its length gives: an Exif segment is noted before it is read,
// for a decoder may read what a segment cut short holds.
bool ReadSegmentBody(CountingSource& source, std::uint8_t marker, std::uint64_t size,
                     PictureExif& exif) {
  if (marker != App1 || size < ExifIdentifier.size()) return source.Skip(size);
  const std::uint64_t place = source.Position();
  std::array<std::uint8_t, ExifIdentifier.size()> identifier{};
  if (!source.Read(identifier)) return false;
  const std::uint64_t rest = size - identifier.size();
  if (identifier != ExifIdentifier) return source.Skip(rest);
  exif.Spoilers.push_back({place, SpoiltIdentifier});
  return ReadExifBody(source, rest, exif);
}

}  // namespace

PictureExif ReadJpegExif(ByteSource& jpeg) {
  CountingSource source(jpeg);
  PictureExif exif;
  std::array<std::uint8_t, 2> start{};
  if (!source.Read(start) || start[0] != 0xFF || start[1] != StartOfImage) return exif;
  for (int segment = 0; segment < LongestMarkerSearch; ++segment) {
    const std::optional<std::uint8_t> marker = ReadMarker(source);
    if (!marker || *marker == StartOfScan || *marker == EndOfImage) break;
    if (StandsAlone(*marker)) continue;
    const std::optional<std::uint32_t> size = ReadSegmentSize(source);
    if (!size || !ReadSegmentBody(source, *marker, *size, exif)) break;
  }
  return exif;
}

}  // namespace pagedit
