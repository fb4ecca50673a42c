// Pictures measured from their first bytes, before a decoder takes them: each kind's own place
// for its size, what stands before it, and files that end first or are no picture.
#include "formats/picture_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "formats/byte_source.h"
#include "formats/decoded_picture.h"
#include "picture_files.h"

namespace pagedit {
namespace {

std::optional<PictureHeader> Read(const Bytes& bytes) {
  MemorySource source(bytes);
  return ReadPictureHeader(source);
}

// The sizes tell places and byte orders apart. The JPEG stores 4000, 0x0FA0, high byte first; the
// GIF stores 300, 0x012C, low byte first, after a screen size of 10 by 10 that must not be
// returned. The top-down BMP stores a height of -9 and has to come back as 9. Width and height
// differ in each case, so exchanging them fails.
TEST(PictureHeader, EachKindIsMeasuredFromItsOwnPlace) {
  struct Case {
    const char* Name;
    Bytes Picture;
    PictureKind Kind;
    std::uint32_t Width, Height;
  } cases[] = {
      {"png", PngHeader(4000, 3000), PictureKind::Png, 4000, 3000},
      {"baseline jpeg", JpegHeader(0xC0, 4000, 3000), PictureKind::Jpeg, 4000, 3000},
      {"progressive jpeg", JpegHeader(0xC2, 640, 480), PictureKind::Jpeg, 640, 480},
      {"gif, the image's size", GifHeader(300, 200), PictureKind::Gif, 300, 200},
      {"bmp", BmpHeader(127, 64, 24, 0), PictureKind::Bmp, 127, 64},
      {"top-down bmp", BmpHeader(16, -9, 8, 1), PictureKind::Bmp, 16, 9},
      {"bmp of the old header", CoreBmpHeader(33, 44), PictureKind::Bmp, 33, 44},
  };
  for (const Case& test : cases) {
    const std::optional<PictureHeader> header = Read(test.Picture);
    // An assertion, as the lines below read through the optional.
    ASSERT_TRUE(header) << test.Name;
    EXPECT_EQ(header->Kind, test.Kind) << test.Name;
    EXPECT_EQ(header->Width, test.Width) << test.Name;
    EXPECT_EQ(header->Height, test.Height) << test.Name;
  }
}

// Depth and compression both count: four bits with compression 2 are refused, and so are 24 bits
// with compression 0. Each row must be a header that can be measured, since the result of Read is
// dereferenced directly.
TEST(PictureHeader, TheSixteenColourReaderKeepsUncompressedFourBitBmps) {
  struct Case {
    std::uint16_t BitCount;
    std::uint32_t Compression;
    bool Sixteen;
  } cases[] = {{4, 0, true},  {4, 2, false},  {1, 0, false},
               {8, 1, false}, {24, 0, false}, {32, 3, false}};
  for (const Case& test : cases)
    EXPECT_EQ(TakenBySixteenColourReader(*Read(BmpHeader(8, 8, test.BitCount, test.Compression))),
              test.Sixteen)
        << test.BitCount << "/" << test.Compression;
  EXPECT_FALSE(TakenBySixteenColourReader(*Read(PngHeader(8, 8))));
}

TEST(PictureHeader, FilesThatEndFirstOrAreNoPictureAreNotMeasured) {
  const Bytes png = PngHeader(10, 10), jpeg = JpegHeader(0xC0, 10, 10), gif = GifHeader(10, 10),
              bmp = BmpHeader(10, 10, 24, 0);
  // The PNG loses the last byte of its height, the JPEG its width, the GIF all but the low byte of
  // its width. The BMP keeps its sizes and bit count but ends at byte 30, where the compression
  // begins, so sizes alone are not enough.
  const Bytes cases[] = {
      {},
      {'B'},
      Bytes(png.begin(), png.end() - 6),
      Bytes(jpeg.begin(), jpeg.end() - 3),
      Bytes(gif.begin(), gif.end() - 4),
      Bytes(bmp.begin(), bmp.begin() + 30),
      Joined({{0xFF, 0xD8, 0x12}, Bytes(20, 0)}),              // no marker after the start
      Joined({{0xFF, 0xD8, 0xFF, 0xE0, 0, 1}, Bytes(20, 0)}),  // a length too short for itself
      Joined({{'G', 'I', 'F', '8', '9', 'a'}, Bytes(7, 0), {0x3B}}),  // the end before any image
      Joined({{'G', 'I', 'F', '8', '7', 'b'}, Bytes(20, 0)}),
      Joined({{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'D', 'A', 'T'},
              Bytes(9, 0)}),
      Bytes(64, 'x'),
  };
  int index = 0;
  for (const Bytes& bytes : cases) EXPECT_FALSE(Read(bytes)) << index++;
}

// The pictures are headers with no pixels behind them, so a result without a fault needs no
// decoding. The bound lies between 4096 by 4096, which is 16777216 pixels, and one column more;
// 65535 by 65535 is 4294836225 pixels, beyond a signed 32-bit product.
TEST(PictureHeader, APictureForTheDecoderIsCheckedBeforeItIsDecoded) {
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / "picture_header_test";
  std::filesystem::create_directories(folder);
  struct Case {
    const char* Name;
    Bytes Contents;
    std::optional<PictureFault> Fault;
  } cases[] = {
      {"photo.jpg", JpegHeader(0xC0, 4000, 3000), std::nullopt},
      {"square.png", PngHeader(4096, 4096), std::nullopt},
      {"wide.png", PngHeader(4097, 4096), PictureFault::TooLarge},
      {"huge.gif", GifHeader(65535, 65535), PictureFault::TooLarge},
      {"notes.png", Bytes(40, 'x'), PictureFault::NotAPicture},
  };
  for (const Case& test : cases) {
    // The stream is a temporary that closes at the end of this statement, so the file is written
    // out before the check opens it.
    std::ofstream(folder / test.Name, std::ios::binary)
        .write(reinterpret_cast<const char*>(test.Contents.data()),
               static_cast<std::streamsize>(test.Contents.size()));
    EXPECT_EQ(CheckDecodedPicture((folder / test.Name).string()), test.Fault) << test.Name;
  }
  EXPECT_EQ(CheckDecodedPicture((folder / "missing.png").string()), PictureFault::Missing);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace pagedit
