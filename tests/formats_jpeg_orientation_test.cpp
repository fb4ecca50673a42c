// The orientation a JPEG's Exif segment names, read from bytes made here: both byte orders,
// every orientation, and segments that are damaged, cut short or point outside themselves.
#include "formats/jpeg_orientation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "formats/byte_source.h"
#include "picture_files.h"

namespace pagedit {
namespace {

PictureExif Read(const Bytes& bytes) {
  MemorySource source(bytes);
  return ReadJpegExif(source);
}

const Bytes Photo = JpegHeader(0xC0, 40, 30);

TEST(JpegOrientation, EachOrientationIsReadInEitherByteOrder) {
  for (const bool big_endian : {false, true}) {
    for (std::uint16_t orientation = 1; orientation <= 8; ++orientation) {
      const Bytes tiff = Tiff(big_endian, {{0x010F, 2, 4, 0}, OrientationEntry(orientation)});
      const PictureExif exif = Read(WithSegment(Photo, ExifSegment(tiff)));
      EXPECT_EQ(exif.Orientation, orientation) << big_endian;
      // After the start of image, the segment's marker and its length: "Xxif".
      EXPECT_EQ(exif.Spoilers, (std::vector<SpoiltByte>{{6, 'X'}}));
    }
  }
}

// Whatever is wrong, the picture reads as stored.
TEST(JpegOrientation, WhatCannotBeReadIsUpright) {
  const Bytes turned = Tiff(false, {OrientationEntry(6)});
  Bytes cut_off_directory = turned;
  cut_off_directory.resize(8 + 2 + 12 - 3);
  Bytes wrong_magic = turned;
  wrong_magic[2] = 43;
  Bytes mixed_order = turned;
  mixed_order[1] = 'M';
  const Bytes exif = ExifSegment(turned), with_exif = WithSegment(Photo, exif);
  struct Case {
    const char* Name;
    Bytes Picture;
  } cases[] = {
      {"no Exif segment", Photo},
      {"no orientation tag", WithSegment(Photo, ExifSegment(Tiff(true, {{0x0110, 2, 4, 0}})))},
      {"orientation 0", WithSegment(Photo, ExifSegment(Tiff(true, {OrientationEntry(0)})))},
      {"orientation 9", WithSegment(Photo, ExifSegment(Tiff(false, {OrientationEntry(9)})))},
      {"a LONG orientation",
       WithSegment(Photo, ExifSegment(Tiff(false, {{OrientationTag, TiffLong, 1, 6}})))},
      {"a count of 0", WithSegment(Photo, ExifSegment(Tiff(false, {{OrientationTag, 3, 0, 6}})))},
      {"directory past the end",
       WithSegment(Photo, ExifSegment(Tiff(false, {OrientationEntry(6)}, 0xFFFFFFF0)))},
      {"directory at the last byte",
       WithSegment(Photo, ExifSegment(Tiff(true, {OrientationEntry(6)}, 25)))},
      {"directory cut off", WithSegment(Photo, ExifSegment(cut_off_directory))},
      {"more entries than bytes",
       WithSegment(Photo,
                   ExifSegment(Joined({Bytes(turned.begin(), turned.begin() + 8), {0xFF, 0xFF}})))},
      {"wrong magic number", WithSegment(Photo, ExifSegment(wrong_magic))},
      {"mixed byte order", WithSegment(Photo, ExifSegment(mixed_order))},
      {"TIFF header cut short",
       WithSegment(Photo, ExifSegment(Bytes(turned.begin(), turned.begin() + 6)))},
      {"segment cut short by the file's end",
       Bytes(with_exif.begin(), with_exif.begin() + 2 + exif.size() - 4)},
      {"segment shorter than its identifier",
       WithSegment(Photo, {0xFF, 0xE1, 0, 5, 'E', 'x', 'i'})},
      {"another APP1 identifier",
       WithSegment(Photo, App1Segment({'E', 'x', 'i', 'F', 0, 0}, turned))},
      {"after the first scan", Joined({{0xFF, 0xD8, 0xFF, 0xDA, 0, 2}, ExifSegment(turned)})},
      {"no JPEG", Joined({PngHeader(40, 30), ExifSegment(turned)})},
  };
  for (const Case& test : cases) EXPECT_EQ(Read(test.Picture).Orientation, 1) << test.Name;
}

// Cameras and editors put other APP1 segments (XMP) beside the Exif one; the first Exif
// segment is the one that counts, and every one is spoilt for the page's decoder.
TEST(JpegOrientation, TheFirstExifSegmentNamesTheOrientation) {
  const Bytes xmp = App1Segment({'h', 't', 't', 'p', ':', '/', '/'}, {'x', 'm', 'p', 0});
  const Bytes first = ExifSegment(Tiff(true, {OrientationEntry(8)}));
  const Bytes second = ExifSegment(Tiff(false, {OrientationEntry(3)}));
  const PictureExif exif = Read(WithSegment(Photo, Joined({xmp, first, second})));
  EXPECT_EQ(exif.Orientation, 8);
  const std::uint64_t first_place = 2 + xmp.size() + 4;
  EXPECT_EQ(exif.Spoilers,
            (std::vector<SpoiltByte>{{first_place, 'X'}, {first_place + first.size(), 'X'}}));
  // Cut short, a segment is still spoilt, for a decoder may read what it holds.
  const Bytes cut = WithSegment(Photo, first);
  EXPECT_EQ(Read(Bytes(cut.begin(), cut.begin() + 12)).Spoilers,
            (std::vector<SpoiltByte>{{6, 'X'}}));
}

}  // namespace
}  // namespace pagedit
