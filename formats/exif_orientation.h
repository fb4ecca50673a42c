// Phones and cameras store a photo as the sensor read it, often sideways, and name in its Exif
// data (a TIFF structure in a JPEG's APP1 segment or a PNG's eXIf chunk) how it stands upright;
// desktop viewers and browsers show it that way. The Exif data comes from outside: any damage
// reads as upright.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pagedit {

// The Exif orientations: how the stored rows and columns stand to the upright picture. Upright
// is 1; 2 to 4 mirror or turn it within its own size; 5 to 8 store its columns as rows.
constexpr int UprightOrientation = 1, LastOrientation = 8;

// A byte of the file and the value that takes its place.
struct SpoiltByte {
  std::uint64_t Offset = 0;
  std::uint8_t Value = 0;
  friend bool operator==(const SpoiltByte&, const SpoiltByte&) = default;
};

struct PictureExif {
  // What the file's Exif data names, 1..8; 1 when there is none or it cannot be read.
  int Orientation = UprightOrientation;
  // The bytes that, changed so, leave the file with no Exif data that a decoder would find,
  // and nothing else changed: a host decoder that would turn the picture by its own reading of
  // the orientation is given the file spoilt so, and the core turns it.
  std::vector<SpoiltByte> Spoilers;
};

// The orientation tag of the first image directory of a TIFF structure, 1..8; 1 when it has
// none, or names another value, or the structure is damaged: every offset is checked against
// the bytes it has.
int TiffOrientation(std::span<const std::uint8_t> tiff);

}  // namespace pagedit
