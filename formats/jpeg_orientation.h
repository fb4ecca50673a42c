// Phones and cameras store a photo as the sensor read it, often sideways, and name in its Exif
// segment how it stands upright; every desktop viewer shows it that way. This reads that
// orientation from a JPEG's segments, which come from outside: any damage reads as upright.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formats/byte_source.h"

namespace pagedit {

// The Exif orientations: how the stored rows and columns stand to the upright picture. Upright
// is 1; 2 to 4 mirror or turn it within its own size; 5 to 8 store its columns as rows.
constexpr int UprightOrientation = 1, LastOrientation = 8;

struct JpegExif {
  // What the first Exif segment names, 1..8; 1 when there is none or it cannot be read.
  int Orientation = UprightOrientation;
  // Where the identifier "Exif" of each Exif segment before the first scan starts, counted
  // in bytes from the file's start: a host decoder that would read the orientation itself is
  // given the file with these identifiers spoilt.
  std::vector<std::uint64_t> Identifiers;
};

// The JPEG's Exif segments, read from its start. A file that is no JPEG has none.
JpegExif ReadJpegExif(ByteSource& jpeg);

// The orientation tag of the first image directory of a TIFF structure (the body of an Exif
// segment after its identifier), 1..8; 1 when it has none, or names another value, or the
// structure is damaged: every offset is checked against the bytes it has.
int TiffOrientation(std::span<const std::uint8_t> tiff);

}  // namespace pagedit
