// The orientation a PNG's eXIf chunk names, and the chunk spoilt so that no decoder reads it:
// PNGs made here chunk by chunk.
#include "formats/png_orientation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "formats/byte_source.h"
#include "picture_files.h"

namespace pagedit {
namespace {

PictureExif Read(const Bytes& bytes) {
  MemorySource source(bytes);
  return ReadPngExif(source);
}

const Bytes Header = Joined({PngHeader(40, 30), {0x11, 0x22, 0x33, 0x44}});  // IHDR's own CRC
const Bytes Data = PngChunk("IDAT", {1, 2, 3}), End = PngChunk("IEND", {});
const Bytes Picture = Joined({Header, Data, End});

Bytes Spoilt(Bytes bytes, const PictureExif& exif) {
  for (const SpoiltByte& spoilt : exif.Spoilers) bytes.at(spoilt.Offset) = spoilt.Value;
  return bytes;
}

// The first eXIf chunk before the picture's data names the orientation; spoilt, it is a chunk
// of another type, with a checksum that holds, and the file has no Exif data left.
TEST(PngOrientation, TheExifChunkNamesTheOrientationAndIsSpoiltWhole) {
  for (const bool big_endian : {false, true}) {
    for (std::uint16_t orientation = 1; orientation <= 8; ++orientation) {
      const Bytes tiff = Tiff(big_endian, {OrientationEntry(orientation)});
      const Bytes photo = WithChunks(Picture, PngChunk("eXIf", tiff));
      const PictureExif exif = Read(photo);
      EXPECT_EQ(exif.Orientation, orientation) << big_endian;
      const Bytes spoilt = Spoilt(photo, exif);
      EXPECT_EQ(spoilt, WithChunks(Picture, PngChunk("eXIx", tiff)));
      EXPECT_EQ(Read(spoilt).Orientation, 1);
      EXPECT_TRUE(Read(spoilt).Spoilers.empty());
    }
  }
}

TEST(PngOrientation, OnlyTheFirstChunkBeforeThePicturesDataCountsAndEveryOneIsSpoilt) {
  const Bytes six = PngChunk("eXIf", Tiff(false, {OrientationEntry(6)}));
  const Bytes three = PngChunk("eXIf", Tiff(true, {OrientationEntry(3)}));
  const Bytes damaged = PngChunk("eXIf", {'I', 'I', 42, 0, 200, 0, 0, 0});
  struct Case {
    const char* Name;
    Bytes Photo;
    int Orientation;
    std::size_t SpoiltChunks;
  } cases[] = {
      {"no eXIf", Picture, 1, 0},
      {"two", WithChunks(Picture, Joined({six, three})), 6, 2},
      {"after the data", Joined({Header, Data, six, End}), 1, 1},
      {"damaged", WithChunks(Picture, damaged), 1, 1},
      {"after the end", Joined({Picture, six}), 1, 0},
      {"cut short", Joined({Header, Bytes(six.begin(), six.end() - 6)}), 1, 0},
      {"cut short in its checksum", Joined({Header, Bytes(six.begin(), six.end() - 2)}), 1, 0},
      {"no PNG", WithChunks(Joined({GifHeader(40, 30), Bytes(40, 0)}), six), 1, 0},
  };
  for (const Case& test : cases) {
    const PictureExif exif = Read(test.Photo);
    EXPECT_EQ(exif.Orientation, test.Orientation) << test.Name;
    EXPECT_EQ(exif.Spoilers.size(), 5 * test.SpoiltChunks) << test.Name;
    EXPECT_TRUE(Read(Spoilt(test.Photo, exif)).Spoilers.empty()) << test.Name;
  }
}

}  // namespace
}  // namespace pagedit
