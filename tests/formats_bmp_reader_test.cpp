// The bitmap reader against small pictures made by the test itself, fed as bytes: where the
// pixels land, which index is transparent, which pictures are refused and why, and that a
// refused one changes nothing; one file cut short as it is read.
#include "formats/bmp_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/byte_source.h"
#include "tests/bmp_pictures.h"

namespace pagedit {
namespace {

class BmpReader : public BmpScreen {
 protected:
  // Drawn from bytes in memory, as the fuzzer does; the picture must be taken.
  void Draw(const std::vector<std::uint8_t>& bytes, std::int16_t x, std::int16_t y) {
    MemorySource source(bytes);
    const std::optional<BmpRefusal> refusal = DrawBmpOrRefuse(screen_, source, x, y);
    EXPECT_FALSE(refusal) << "refused, fault " << static_cast<int>(refusal->Fault);
  }
};

TEST_F(BmpReader, EveryStoredNibbleLandsBelowAndRightOfThePoint) {
  struct Case {
    std::int32_t Width, Height, RowLength;
    std::int16_t X, Y;
    std::function<int(int, int)> Colour = DefaultColour;
  };
  const auto zero_padding = [](std::int32_t width) {
    return [width](int column, int row) {
      return column < width ? DefaultColour(column, row) % 13 + 1 : 0;
    };
  };
  const Case cases[] = {
      {16, 16, 8, 0, 0},                    // columns 0..15, rows 1..16
      {10, 4, 8, 3, 20},                    // 16 pixels per row: the padding nibbles are drawn
      {10, 4, 8, 3, 20, zero_padding(10)},  // ... and stay invisible when they hold index 0
      {9, 5, 8, 100, 50},
      {17, 5, 12, 100, 50},
      {25, 5, 16, 100, 50},
      {1, 3, 4, 0, 0},
      {16, 16, 8, -5, -9},  // the surface drops what falls off the screen
      {16, 16, 8, 630, 470},
      {65528, 1, 32764, 0, 0},  // the longest row a 16-bit row length holds
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message()
                 << "width " << test.Width << " at (" << test.X << ", " << test.Y << ")");
    screen_ = before_;
    Picture picture;
    picture.Width = test.Width;
    picture.Height = test.Height;
    picture.RowLength = test.RowLength;
    picture.Colour = test.Colour;
    Draw(picture.Bytes(), test.X, test.Y);
    ExpectPicture(picture, test.X, test.Y, 0);
    ExpectColoursOf(picture.Colours);
  }
}

// The first row stored (the picture's bottom row) goes to y + height taken as a 16-bit number,
// and the rows go up from there to y + 1: a height that wraps that number below the point
// draws nothing, one that wraps it past the point draws only the rows up to the point.
TEST_F(BmpReader, RowPositionsAreSixteenBitAndNeverAboveThePoint) {
  struct Case {
    std::int32_t Height;
    std::int16_t Y;
    int FirstRow, RowCount;
  };
  const Case cases[] = {
      {65535, 100, 0, 0},       // y + height wraps to y - 1
      {65536, 0, 0, 0},         // ... to y itself
      {65536 + 16, 0, 16, 16},  // ... to 16: the 16 rows stored first, on rows 16 to 1
      {65536 + 116, 50, 166, 116},
      {32767 + 10, 0, 0, 0},     // past the largest 16-bit number: no rows
      {32767, 0, 32767, 32767},  // the tallest picture that does not wrap
      {40, -30, 10, 40},         // the top rows fall above the screen
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << "height " << test.Height << " at y " << test.Y);
    screen_ = before_;
    Picture picture;
    picture.Width = 4;
    picture.RowLength = 4;
    picture.Height = test.Height;
    Draw(picture.Bytes(), 20, test.Y);
    Surface expected = before_;
    for (int stored = 0; stored < test.RowCount; ++stored)
      for (int column = 0; column < 8; ++column)
        if (const int colour = picture.Colour(column, test.Height - 1 - stored); colour != 0)
          expected.putpixel(20 + column, test.FirstRow - stored, colour);
    EXPECT_EQ(FirstDifference(screen_, expected), "");
    ExpectColoursOf(picture.Colours);
  }
}

// Pictures of absurd but consistent sizes, their rows made up as they are read: only the rows
// that land on the screen are read, the others are skipped or never reached.
class MadeUpRows : public ByteSource {
 public:
  MadeUpRows(std::int32_t width, std::int32_t height)
      : row_length_((std::uint64_t(width) * 4 + 31) / 32 * 4) {
    Picture picture;
    picture.Width = width;
    picture.Height = 0;
    start_ = picture.Bytes();
    Put32(start_, 22, static_cast<std::uint32_t>(height));
    size_ =
        start_.size() + static_cast<std::uint64_t>(std::abs(std::int64_t{height})) * row_length_;
  }
  static std::uint8_t Byte(std::uint64_t stored_row, std::uint64_t index) {
    return static_cast<std::uint8_t>(stored_row * 31 + index * 7);
  }
  std::uint64_t Size() const override { return size_; }
  bool Read(std::span<std::uint8_t> into) override {
    if (position_ + into.size() > size_) return false;
    for (std::uint8_t& byte : into) byte = ByteAt(position_++);
    BytesRead += into.size();
    return true;
  }
  bool Skip(std::uint64_t count) override {
    if (position_ + count > size_) return false;
    position_ += count;
    return true;
  }
  std::uint64_t BytesRead = 0;

 private:
  std::uint8_t ByteAt(std::uint64_t offset) const {
    if (offset < start_.size()) return start_[offset];
    const std::uint64_t in_rows = offset - start_.size();
    return Byte(in_rows / row_length_, in_rows % row_length_);
  }

  std::uint64_t row_length_;
  std::vector<std::uint8_t> start_;
  std::uint64_t size_ = 0, position_ = 0;
};

// Stored bottom row first the rows go up from FirstRow, top row first down from it.
TEST_F(BmpReader, AHugePictureReadsOnlyTheRowsOnTheScreen) {
  struct Case {
    std::int32_t Width, Height;
    std::int16_t Y;
    int FirstRow, RowsOnScreen;  // the screen row of the first stored row drawn
  };
  const Case cases[] = {
      {65528, INT_MAX, 0, 0, 0},                 // 70 TB whose rows all wrap below the point
      {65528, 65536 * 1000 + 479, 0, 479, 479},  // 2 TB that ends on the last screen row
      {1000, 65536 * 500 + 5000, 10, 479, 469},  // 4531 rows below the screen skipped
      {8, 65536 * 30000 + 300, -8, 292, 293},    // the rows above the screen never read
      {65528, -INT_MAX, 0, 1, 479},              // top row first: rows 1..479, the rest never read
      {8, -(65536 * 30000 + 300), -8, 0, 480},   // ... 7 rows above the screen skipped
      {1000, -5000, 470, 471, 9},
      {8, -INT_MAX, 32767, 0, 0},  // past the largest 16-bit row: no rows
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.Width << " x " << test.Height << " at y " << test.Y);
    screen_ = before_;
    MadeUpRows source(test.Width, test.Height);
    const ParsedBmp parsed = ParseBmp(source);
    ASSERT_TRUE(parsed.Picture) << "fault " << static_cast<int>(parsed.Refusal.Fault);
    EXPECT_EQ(DrawBmp(screen_, source, *parsed.Picture, 0, test.Y), std::nullopt);
    const int row_length = parsed.Picture->RowLength;
    EXPECT_EQ(source.BytesRead,
              118u + std::uint64_t(test.RowsOnScreen) * std::uint64_t(row_length));
    const bool top_down = test.Height < 0;
    const int step = top_down ? 1 : -1;
    const int first_stored = top_down
                                 ? test.FirstRow - (test.Y + 1)
                                 : static_cast<std::int16_t>(test.Y + test.Height) - test.FirstRow;
    Surface expected = before_;
    for (int drawn = 0; drawn < test.RowsOnScreen; ++drawn)
      for (int column = 0; column < std::min(ScreenWidth, 2 * row_length); ++column) {
        const std::uint8_t byte = MadeUpRows::Byte(first_stored + drawn, column / 2);
        if (const int nibble = column % 2 == 0 ? byte >> 4 : byte & 15; nibble != 0)
          expected.putpixel(column, test.FirstRow + step * drawn, nibble);
      }
    EXPECT_EQ(FirstDifference(screen_, expected), "");
  }
}

// The file is measured when it is opened; one that loses its end while it is read keeps the
// rows drawn before the end and says that it is cut short.
TEST_F(BmpReader, AFileCutShortWhileItIsReadKeepsTheRowsBefore) {
  Picture picture;
  const std::string name = Write(picture.Bytes());
  FileSource source(Cp437(name.c_str()));
  std::filesystem::resize_file(name, 118 + 5 * 8);
  const ParsedBmp parsed = ParseBmp(source);
  ASSERT_TRUE(parsed.Picture);
  EXPECT_EQ(DrawBmp(screen_, source, *parsed.Picture, 0, 0), BmpRefusal{BmpFault::Truncated});
  Surface expected = before_;
  for (int row = 11; row < 16; ++row)
    for (int column = 0; column < 16; ++column)
      if (const int colour = picture.Colour(column, row); colour != 0)
        expected.putpixel(column, row + 1, colour);
  EXPECT_EQ(FirstDifference(screen_, expected), "");
}

TEST_F(BmpReader, TheHighestAllZeroEntryIsTransparent) {
  struct Case {
    const char* What;
    std::function<void(Palette&)> Change;
    int Transparent;
  };
  const Case cases[] = {
      {"entry 0 zero", [](Palette&) {}, 0},
      {"entries 0 and 5 zero",
       [](Palette& palette) {
         palette[5] = {0, 0, 0, 0};
       },
       5},
      {"entry 0 only reserved 1",
       [](Palette& palette) {
         palette[0] = {0, 0, 0, 1};
       },
       16},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.What);
    screen_ = before_;
    Picture picture;
    test.Change(picture.Colours);
    Draw(picture.Bytes(), 40, 40);
    ExpectPicture(picture, 40, 40, test.Transparent);
    ExpectColoursOf(picture.Colours);
  }
}

TEST_F(BmpReader, NoRowsForHeightZeroButThePaletteIsTaken) {
  Picture picture;
  picture.Height = 0;
  std::vector<std::uint8_t> bytes = picture.Bytes();
  bytes.resize(bytes.size() + 16 * 8, 0x77);  // rows that are not the picture's
  Draw(bytes, 0, 0);
  EXPECT_EQ(FirstDifference(screen_, before_), "");
  ExpectColoursOf(picture.Colours);
}

// A negative height stores the rows top row first; the picture lands where the same picture
// stored bottom row first lands, and only the rows on the screen are read.
TEST_F(BmpReader, ATopDownPictureIsDrawnTopRowFirst) {
  struct Case {
    std::int32_t Width, Height, RowLength;
    std::int16_t X, Y;
  };
  const Case cases[] = {
      {16, -16, 8, 0, 0},  // rows 1..16
      {10, -4, 8, 3, 20},  // the padding nibbles too
      {17, -1, 12, 100, 50},
      {16, -16, 8, -5, -9},    // the top rows fall above the screen and are skipped
      {16, -16, 8, 630, 470},  // the bottom rows fall below it
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.Width << " x " << test.Height << " at (" << test.X
                                    << ", " << test.Y << ")");
    screen_ = before_;
    Picture picture;
    picture.Width = test.Width;
    picture.Height = test.Height;
    picture.RowLength = test.RowLength;
    Draw(picture.Bytes(), test.X, test.Y);
    ExpectPicture(picture, test.X, test.Y, 0);
    ExpectColoursOf(picture.Colours);
  }
}

// The colour table and the rows lie where the header says: biClrUsed entries after an info
// header of biSize bytes, the rows at bfOffBits; the colour numbers past the table keep the
// colours they showed.
TEST_F(BmpReader, TheTableAndTheRowsLieWhereTheHeaderSays) {
  struct Case {
    const char* What;
    std::uint32_t InfoSize, ColoursUsed, PixelOffset;
    std::size_t TableEntries;
  };
  const Case cases[] = {
      {"16 entries, rows at 118", 40, 16, 118, 16},
      {"biClrUsed 0 meaning 16", 40, 0, 118, 16},
      {"12 entries, rows at 102", 40, 12, 102, 12},
      {"2 entries, rows at 62", 40, 2, 62, 2},
      {"12 entries, rows after a gap", 40, 12, 130, 12},
      {"a 124-byte info header", 124, 16, 202, 16},
      {"rows said to start inside the table", 40, 12, 60, 12},
      {"more than 16 entries said", 40, 256, 118, 16},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.What);
    screen_ = before_;
    Picture picture;
    picture.InfoSize = test.InfoSize;
    picture.ColoursUsed = test.ColoursUsed;
    picture.PixelOffset = test.PixelOffset;
    picture.TableEntries = test.TableEntries;
    const int entries = static_cast<int>(test.TableEntries);
    picture.Colour = [entries](int column, int row) {
      return DefaultColour(column, row) % entries;
    };
    Draw(picture.Bytes(), 0, 0);
    ExpectPicture(picture, 0, 0, 0);
    for (int index = 0; index < 16; ++index) {
      const HardwareColour colour = screen_.HardwareColourAt(index);
      const HardwareColour kept = before_.HardwareColourAt(index);
      const bool taken = index < entries;
      EXPECT_EQ(colour.Red, taken ? picture.Colours[index][2] / 4 : kept.Red) << index;
      EXPECT_EQ(colour.Green, taken ? picture.Colours[index][1] / 4 : kept.Green) << index;
      EXPECT_EQ(colour.Blue, taken ? picture.Colours[index][0] / 4 : kept.Blue) << index;
    }
  }
}

TEST_F(BmpReader, RefusedPicturesChangeNothingAndSayWhy) {
  using Bytes = std::vector<std::uint8_t>;
  const BmpRefusal not_windows{BmpFault::NotWindowsBitmap}, compressed{BmpFault::Compressed};
  const BmpRefusal truncated{BmpFault::Truncated}, bad_size{BmpFault::BadSize};
  const auto depth = [](std::uint16_t bits) { return BmpRefusal{BmpFault::NotFourBit, bits}; };
  struct Case {
    const char* What;
    std::function<void(Bytes&)> Change;
    BmpRefusal Refusal;
  };
  const Case cases[] = {
      {"type BA", [](Bytes& b) { Put16(b, 0, 0x4142); }, not_windows},
      {"reserved 1", [](Bytes& b) { Put16(b, 6, 1); }, not_windows},
      {"reserved 2", [](Bytes& b) { Put16(b, 8, 0x100); }, not_windows},
      {"planes 0", [](Bytes& b) { Put16(b, 26, 0); }, not_windows},
      {"planes 2", [](Bytes& b) { Put16(b, 26, 2); }, not_windows},
      {"compressed", [](Bytes& b) { Put32(b, 30, 2); }, compressed},
      {"compressed, bad depth",
       [](Bytes& b) {
         Put32(b, 30, 1);
         Put16(b, 28, 24);
       },
       compressed},
      {"bad type, compressed",
       [](Bytes& b) {
         Put16(b, 0, 0);
         Put32(b, 30, 1);
       },
       not_windows},
      {"1 bit", [](Bytes& b) { Put16(b, 28, 1); }, depth(1)},
      {"8 bits", [](Bytes& b) { Put16(b, 28, 8); }, depth(8)},
      {"24 bits", [](Bytes& b) { Put16(b, 28, 24); }, depth(24)},
      {"2 bits", [](Bytes& b) { Put16(b, 28, 2); }, not_windows},
      {"16 bits", [](Bytes& b) { Put16(b, 28, 16); }, not_windows},
      {"32 bits", [](Bytes& b) { Put16(b, 28, 32); }, not_windows},
      {"0 bits", [](Bytes& b) { Put16(b, 28, 0); }, not_windows},
      {"empty file", [](Bytes& b) { b.clear(); }, truncated},
      {"header cut", [](Bytes& b) { b.resize(53); }, truncated},
      {"palette missing", [](Bytes& b) { b.resize(54); }, truncated},
      {"palette cut", [](Bytes& b) { b.resize(117); }, truncated},
      {"last row missing", [](Bytes& b) { b.resize(118 + 15 * 8); }, truncated},
      {"rows said to start past the end", [](Bytes& b) { Put32(b, 10, 200); }, truncated},
      {"last byte missing", [](Bytes& b) { b.pop_back(); }, truncated},
      {"height beyond the file", [](Bytes& b) { Put32(b, 22, INT_MAX); }, truncated},
      {"top-down, height beyond the file",
       [](Bytes& b) { Put32(b, 22, static_cast<std::uint32_t>(-17)); }, truncated},
      {"top-down, last row missing",
       [](Bytes& b) {
         Put32(b, 22, static_cast<std::uint32_t>(-16));
         b.pop_back();
       },
       truncated},
      {"height -2^31", [](Bytes& b) { Put32(b, 22, 0x80000000u); }, bad_size},
      {"height -2^31, palette cut",
       [](Bytes& b) {
         Put32(b, 22, 0x80000000u);
         b.resize(60);
       },
       bad_size},
      {"width 0", [](Bytes& b) { Put32(b, 18, 0); }, bad_size},
      {"width -16", [](Bytes& b) { Put32(b, 18, static_cast<std::uint32_t>(-16)); }, bad_size},
      {"row of 32768 bytes", [](Bytes& b) { Put32(b, 18, 65529); }, bad_size},
      {"widest 32-bit width", [](Bytes& b) { Put32(b, 18, INT_MAX); }, bad_size},
      {"width 0, palette cut",
       [](Bytes& b) {
         Put32(b, 18, 0);
         b.resize(54);
       },
       bad_size},
      {"bad type, header cut",
       [](Bytes& b) {
         Put16(b, 0, 0);
         b.resize(40);
       },
       truncated},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.What);
    screen_ = before_;
    Bytes bytes = Picture().Bytes();
    test.Change(bytes);
    MemorySource source(bytes);
    EXPECT_EQ(DrawBmpOrRefuse(screen_, source, 0, 0), test.Refusal);
    ExpectOnlyMessages({});
  }
}

}  // namespace
}  // namespace pagedit
