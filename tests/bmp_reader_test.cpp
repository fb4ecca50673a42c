// The bitmap reader against small pictures made by the test itself, fed as bytes: where the
// pixels land, which index is transparent, which pictures are refused and what is left on the
// screen then; and the files: names, missing ones, read-only ones, one cut short as it is read.
#include "formats/bmp_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "host/host_file_name.h"
#include "formats/byte_source.h"

namespace pagedit {
namespace {

using Palette = std::array<std::array<std::uint8_t, 4>, 16>;  // blue, green, red, reserved

// Entry 0 all zero; the others keep their three components apart so that a swapped channel or
// a missing division by 4 shows.
Palette TestPalette() {
  Palette palette{};
  for (int index = 1; index < 16; ++index)
    palette[index] = {static_cast<std::uint8_t>(4 * index + 1), static_cast<std::uint8_t>(8 * index + 2),
                      static_cast<std::uint8_t>(16 * index + 3), 0};
  return palette;
}

// Never 14, the colour the screen is filled with before a picture is drawn.
int DefaultColour(int column, int row) { return (column + row) % 14; }

struct Picture {
  std::int32_t Width = 16, Height = 16;
  std::int32_t RowLength = 8;  // bytes per stored row, written independently of the reader's rule
  std::uint16_t BitCount = 4;
  std::uint32_t ColoursUsed = 16, PixelOffset = 118;
  Palette Colours = TestPalette();
  std::function<int(int column, int row)> Colour = DefaultColour;  // row 0 is the top row

  std::vector<std::uint8_t> Bytes() const;
};

void Put16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  Put16(bytes, offset, value & 0xFFFF);
  Put16(bytes, offset + 2, value >> 16);
}

std::vector<std::uint8_t> Picture::Bytes() const {
  std::vector<std::uint8_t> bytes(54);
  Put16(bytes, 0, 19778);
  Put32(bytes, 10, PixelOffset);
  Put32(bytes, 14, 40);
  Put32(bytes, 18, static_cast<std::uint32_t>(Width));
  Put32(bytes, 22, static_cast<std::uint32_t>(Height));
  Put16(bytes, 26, 1);
  Put16(bytes, 28, BitCount);
  Put32(bytes, 46, ColoursUsed);
  for (const auto& entry : Colours) bytes.insert(bytes.end(), entry.begin(), entry.end());
  // A negative height stores the top row first.
  const int rows = std::abs(Height);
  for (int stored = 0; stored < rows; ++stored)
    for (int index = 0, row = Height < 0 ? stored : rows - 1 - stored; index < RowLength; ++index)
      bytes.push_back(static_cast<std::uint8_t>(Colour(2 * index, row) << 4 | Colour(2 * index + 1, row)));
  Put32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
  return bytes;
}

std::string Cp437(const char* utf8) { return Utf8ToCp437(utf8); }

std::string FirstDifference(const Surface& actual, const Surface& expected) {
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      if (actual.getpixel(x, y) != expected.getpixel(x, y)) {
        std::ostringstream difference;
        difference << "(" << x << ", " << y << ") is " << actual.getpixel(x, y) << ", expected "
                   << expected.getpixel(x, y);
        return difference.str();
      }
  return "";
}

bool SameColours(const Surface& a, const Surface& b) {
  for (int index = 0; index < 16; ++index) {
    const HardwareColour one = a.HardwareColourAt(index), other = b.HardwareColourAt(index);
    if (a.PaletteEntry(index) != b.PaletteEntry(index) || one.Red != other.Red ||
        one.Green != other.Green || one.Blue != other.Blue)
      return false;
  }
  return a.getbkcolor() == b.getbkcolor();
}

// Drawn from bytes in memory, as the fuzzer does; a refusal leaves its message.
void DrawFromMemory(Surface& screen, const std::vector<std::uint8_t>& bytes, std::int16_t x, std::int16_t y) {
  MemorySource source(bytes);
  if (const std::optional<std::string> refusal = DrawBmpOrRefuse(screen, source, x, y)) screen.outtext(*refusal);
}

class BmpReader : public testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() /
                 ("pagedit_bmp_" + std::to_string(getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory_);
    screen_.setfillstyle(SOLID_FILL, 14);
    screen_.bar(0, 0, ScreenWidth - 1, ScreenHeight - 1);
    before_ = screen_;
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string Write(const std::vector<std::uint8_t>& bytes, const std::string& file_name = "picture.bmp") {
    const std::filesystem::path path = directory_ / file_name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  // The screen as it was plus exactly these messages, in a row from the top-left corner.
  void ExpectOnlyMessages(const std::vector<std::string>& messages) {
    Surface expected = before_;
    for (const std::string& message : messages) expected.outtext(message);
    EXPECT_EQ(FirstDifference(screen_, expected), "");
    EXPECT_EQ(screen_.getx(), expected.getx());
    EXPECT_TRUE(SameColours(screen_, before_)) << "a refused file changed the colours";
  }

  void ExpectPicture(const Picture& picture, int x, int y, int transparent) {
    Surface expected = before_;
    for (int row = 0; row < std::abs(picture.Height); ++row)
      for (int column = 0; column < 2 * picture.RowLength; ++column)
        if (const int colour = picture.Colour(column, row); colour != transparent)
          expected.putpixel(x + column, y + 1 + row, colour);
    EXPECT_EQ(FirstDifference(screen_, expected), "");
    EXPECT_EQ(screen_.getx(), 0) << "a drawn picture left a message";
  }

  void ExpectColoursOf(const Palette& palette) {
    for (int index = 0; index < 16; ++index) {
      const HardwareColour colour = screen_.HardwareColourAt(index);
      EXPECT_EQ(screen_.PaletteEntry(index), index);
      EXPECT_EQ(colour.Red, palette[index][2] / 4) << index;
      EXPECT_EQ(colour.Green, palette[index][1] / 4) << index;
      EXPECT_EQ(colour.Blue, palette[index][0] / 4) << index;
    }
  }

  std::filesystem::path directory_;
  Surface screen_, before_;
};

TEST_F(BmpReader, EveryStoredNibbleLandsBelowAndRightOfThePoint) {
  struct Case {
    std::int32_t Width, Height, RowLength;
    std::int16_t X, Y;
    std::function<int(int, int)> Colour = DefaultColour;
  };
  const auto zero_padding = [](std::int32_t width) {
    return [width](int column, int row) { return column < width ? DefaultColour(column, row) % 13 + 1 : 0; };
  };
  const Case cases[] = {
      {16, 16, 8, 0, 0},              // columns 0..15, rows 1..16
      {10, 4, 8, 3, 20},              // 16 pixels per row: the padding nibbles are drawn
      {10, 4, 8, 3, 20, zero_padding(10)},  // ... and stay invisible when they hold index 0
      {9, 5, 8, 100, 50},
      {17, 5, 12, 100, 50},
      {25, 5, 16, 100, 50},
      {1, 3, 4, 0, 0},
      {16, 16, 8, -5, -9},            // the surface drops what falls off the screen
      {16, 16, 8, 630, 470},
      {65528, 1, 32764, 0, 0},        // the longest row a 16-bit row length holds
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << "width " << test.Width << " at (" << test.X << ", " << test.Y << ")");
    screen_ = before_;
    Picture picture;
    picture.Width = test.Width;
    picture.Height = test.Height;
    picture.RowLength = test.RowLength;
    picture.Colour = test.Colour;
    DrawFromMemory(screen_, picture.Bytes(), test.X, test.Y);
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
      {65535, 100, 0, 0},          // y + height wraps to y - 1
      {65536, 0, 0, 0},            // ... to y itself
      {65536 + 16, 0, 16, 16},     // ... to 16: the 16 rows stored first, on rows 16 to 1
      {65536 + 116, 50, 166, 116},
      {32767 + 10, 0, 0, 0},       // past the largest 16-bit number: no rows
      {32767, 0, 32767, 32767},    // the tallest picture that does not wrap
      {40, -30, 10, 40},           // the top rows fall above the screen
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << "height " << test.Height << " at y " << test.Y);
    screen_ = before_;
    Picture picture;
    picture.Width = 4;
    picture.RowLength = 4;
    picture.Height = test.Height;
    DrawFromMemory(screen_, picture.Bytes(), 20, test.Y);
    Surface expected = before_;
    for (int stored = 0; stored < test.RowCount; ++stored)
      for (int column = 0; column < 8; ++column)
        if (const int colour = picture.Colour(column, test.Height - 1 - stored); colour != 0)
          expected.putpixel(20 + column, test.FirstRow - stored, colour);
    EXPECT_EQ(FirstDifference(screen_, expected), "");
    EXPECT_EQ(screen_.getx(), 0);
    ExpectColoursOf(picture.Colours);
  }
}

// Pictures of absurd but consistent sizes, their rows made up as they are read: only the rows
// that land on the screen are read, the others are skipped or never reached.
class MadeUpRows : public ByteSource {
 public:
  MadeUpRows(std::int32_t width, std::int32_t height) : row_length_((std::uint64_t(width) * 4 + 31) / 32 * 4) {
    Picture picture;
    picture.Width = width;
    picture.Height = 0;
    start_ = picture.Bytes();
    Put32(start_, 22, static_cast<std::uint32_t>(height));
    size_ = start_.size() + static_cast<std::uint64_t>(std::abs(std::int64_t{height})) * row_length_;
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
      {8, -INT_MAX, 32767, 0, 0},                // past the largest 16-bit row: no rows
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.Width << " x " << test.Height << " at y " << test.Y);
    screen_ = before_;
    MadeUpRows source(test.Width, test.Height);
    const ParsedBmp parsed = ParseBmp(source);
    ASSERT_TRUE(parsed.Picture) << Cp437ToUtf8(parsed.Refusal);
    EXPECT_EQ(DrawBmp(screen_, source, *parsed.Picture, 0, test.Y), std::nullopt);
    const int row_length = parsed.Picture->RowLength;
    EXPECT_EQ(source.BytesRead, 118u + std::uint64_t(test.RowsOnScreen) * std::uint64_t(row_length));
    const bool top_down = test.Height < 0;
    const int step = top_down ? 1 : -1;
    const int first_stored =
        top_down ? test.FirstRow - (test.Y + 1) : static_cast<std::int16_t>(test.Y + test.Height) - test.FirstRow;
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
  EXPECT_EQ(DrawBmp(screen_, source, *parsed.Picture, 0, 0), Cp437("Csonka bitkép állomány!"));
  Surface expected = before_;
  for (int row = 11; row < 16; ++row)
    for (int column = 0; column < 16; ++column)
      if (const int colour = picture.Colour(column, row); colour != 0) expected.putpixel(column, row + 1, colour);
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
      {"entries 0 and 5 zero", [](Palette& palette) { palette[5] = {0, 0, 0, 0}; }, 5},
      {"entry 0 only reserved 1", [](Palette& palette) { palette[0] = {0, 0, 0, 1}; }, 16},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.What);
    screen_ = before_;
    Picture picture;
    test.Change(picture.Colours);
    DrawFromMemory(screen_, picture.Bytes(), 40, 40);
    ExpectPicture(picture, 40, 40, test.Transparent);
    ExpectColoursOf(picture.Colours);
  }
}

TEST_F(BmpReader, NoRowsForHeightZeroButThePaletteIsTaken) {
  Picture picture;
  picture.Height = 0;
  std::vector<std::uint8_t> bytes = picture.Bytes();
  bytes.resize(bytes.size() + 16 * 8, 0x77);  // rows that are not the picture's
  DrawFromMemory(screen_, bytes, 0, 0);
  EXPECT_EQ(FirstDifference(screen_, before_), "");
  EXPECT_EQ(screen_.getx(), 0);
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
      {16, -16, 8, 0, 0},      // rows 1..16
      {10, -4, 8, 3, 20},      // the padding nibbles too
      {17, -1, 12, 100, 50},
      {16, -16, 8, -5, -9},    // the top rows fall above the screen and are skipped
      {16, -16, 8, 630, 470},  // the bottom rows fall below it
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.Width << " x " << test.Height << " at (" << test.X << ", " << test.Y << ")");
    screen_ = before_;
    Picture picture;
    picture.Width = test.Width;
    picture.Height = test.Height;
    picture.RowLength = test.RowLength;
    DrawFromMemory(screen_, picture.Bytes(), test.X, test.Y);
    ExpectPicture(picture, test.X, test.Y, 0);
    ExpectColoursOf(picture.Colours);
  }
}

TEST_F(BmpReader, PaletteSizeAndPixelOffsetFromTheHeaderAreIgnored) {
  Picture picture;
  picture.ColoursUsed = 2;
  picture.PixelOffset = 54 + 2 * 4;
  DrawFromMemory(screen_, picture.Bytes(), 0, 0);
  ExpectPicture(picture, 0, 0, 0);
  ExpectColoursOf(picture.Colours);
}

TEST_F(BmpReader, RefusedFilesLeaveOnlyTheirMessage) {
  using Bytes = std::vector<std::uint8_t>;
  const std::string not_windows = Cp437("Nem Windows bitkép állomány!");
  const std::string compressed = Cp437("Nem tud megjeleníteni tömörített állományt!");
  const std::string depth = Cp437(" bites színeket tartalmazó bitkép megjelenítésére nem alkalmas!");
  const std::string truncated = Cp437("Csonka bitkép állomány!");
  const std::string bad_size = Cp437("Hibás méretû bitkép állomány!");
  struct Case {
    const char* What;
    std::function<void(Bytes&)> Change;
    std::string Message;
  };
  const Case cases[] = {
      {"type BA", [](Bytes& b) { Put16(b, 0, 0x4142); }, not_windows},
      {"reserved 1", [](Bytes& b) { Put16(b, 6, 1); }, not_windows},
      {"reserved 2", [](Bytes& b) { Put16(b, 8, 0x100); }, not_windows},
      {"planes 0", [](Bytes& b) { Put16(b, 26, 0); }, not_windows},
      {"planes 2", [](Bytes& b) { Put16(b, 26, 2); }, not_windows},
      {"compressed", [](Bytes& b) { Put32(b, 30, 2); }, compressed},
      {"compressed, bad depth", [](Bytes& b) { Put32(b, 30, 1); Put16(b, 28, 24); }, compressed},
      {"bad type, compressed", [](Bytes& b) { Put16(b, 0, 0); Put32(b, 30, 1); }, not_windows},
      {"1 bit", [](Bytes& b) { Put16(b, 28, 1); }, "1" + depth},
      {"8 bits", [](Bytes& b) { Put16(b, 28, 8); }, "8" + depth},
      {"24 bits", [](Bytes& b) { Put16(b, 28, 24); }, "24" + depth},
      {"2 bits", [](Bytes& b) { Put16(b, 28, 2); }, not_windows},
      {"16 bits", [](Bytes& b) { Put16(b, 28, 16); }, not_windows},
      {"32 bits", [](Bytes& b) { Put16(b, 28, 32); }, not_windows},
      {"0 bits", [](Bytes& b) { Put16(b, 28, 0); }, not_windows},
      {"empty file", [](Bytes& b) { b.clear(); }, truncated},
      {"header cut", [](Bytes& b) { b.resize(53); }, truncated},
      {"palette missing", [](Bytes& b) { b.resize(54); }, truncated},
      {"palette cut", [](Bytes& b) { b.resize(117); }, truncated},
      {"last row missing", [](Bytes& b) { b.resize(118 + 15 * 8); }, truncated},
      {"last byte missing", [](Bytes& b) { b.pop_back(); }, truncated},
      {"height beyond the file", [](Bytes& b) { Put32(b, 22, INT_MAX); }, truncated},
      {"top-down, height beyond the file", [](Bytes& b) { Put32(b, 22, static_cast<std::uint32_t>(-17)); }, truncated},
      {"top-down, last row missing", [](Bytes& b) { Put32(b, 22, static_cast<std::uint32_t>(-16)); b.pop_back(); }, truncated},
      {"height -2^31", [](Bytes& b) { Put32(b, 22, 0x80000000u); }, bad_size},
      {"height -2^31, palette cut", [](Bytes& b) { Put32(b, 22, 0x80000000u); b.resize(60); }, bad_size},
      {"width 0", [](Bytes& b) { Put32(b, 18, 0); }, bad_size},
      {"width -16", [](Bytes& b) { Put32(b, 18, static_cast<std::uint32_t>(-16)); }, bad_size},
      {"row of 32768 bytes", [](Bytes& b) { Put32(b, 18, 65529); }, bad_size},
      {"widest 32-bit width", [](Bytes& b) { Put32(b, 18, INT_MAX); }, bad_size},
      {"width 0, palette cut", [](Bytes& b) { Put32(b, 18, 0); b.resize(54); }, bad_size},
      {"bad type, header cut", [](Bytes& b) { Put16(b, 0, 0); b.resize(40); }, truncated},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.What);
    screen_ = before_;
    Bytes bytes = Picture().Bytes();
    test.Change(bytes);
    DrawFromMemory(screen_, bytes, 0, 0);
    ExpectOnlyMessages({test.Message});
  }
}

TEST_F(BmpReader, FilesThatCannotBeOpenedAreNamedAsPassed) {
  std::filesystem::create_directory(directory_ / "folder.bmp");
  const std::string in_directory = Cp437((directory_.string() + "/").c_str());
  const std::string names[] = {
      in_directory + "missing.bmp",
      in_directory + "folder.bmp",
      "",
      in_directory + std::string("picture.bmp\0x", 13),  // not the file before the 0 byte
  };
  Write(Picture().Bytes());
  for (const std::string& name : names) {
    SCOPED_TRACE(Cp437ToUtf8(name));
    screen_ = before_;
    DrawBmpFile(screen_, name, 0, 0);
    ExpectOnlyMessages({"A(z) " + name + Cp437(" nevû fájl nem létezik!")});
  }
}

// The name is the host's, whatever code page 437 can spell; the message shows '?' for what it
// cannot draw.
TEST_F(BmpReader, HostNamesOpenAsTheyAre) {
  Picture picture;
  std::filesystem::create_directory(directory_ / "\xC5\x90szi mappa");
  Write(picture.Bytes(), "\xC5\x90szi mappa/\xC3\x81" "d\xC3\xA1m.bmp");  // Őszi mappa/Ádám.bmp
  DrawBmpFile(screen_, directory_.string() + "/\xC5\x90szi mappa/\xC3\x81" "d\xC3\xA1m.bmp", 0, 0);
  ExpectPicture(picture, 0, 0, 0);

  screen_ = before_;
  const std::string missing = directory_.string() + "/\xE6\x97\xA5\xE6\x9C\xAC.bmp";  // 日本.bmp
  DrawBmpFile(screen_, missing, 0, 0);
  ExpectOnlyMessages({"A(z) " + directory_.string() + "/??.bmp" + Cp437(" nevû fájl nem létezik!")});
}

TEST_F(BmpReader, AMessageContinuesWhereTheLastOneEnded) {
  std::vector<std::uint8_t> compressed = Picture().Bytes();
  Put32(compressed, 30, 2);
  const std::string missing = Cp437((directory_.string() + "/none.bmp").c_str());
  DrawBmpFile(screen_, Cp437(Write(compressed).c_str()), 0, 0);
  DrawBmpFile(screen_, missing, 0, 0);
  const std::string first = Cp437("Nem tud megjeleníteni tömörített állományt!");
  const std::string second = "A(z) " + missing + Cp437(" nevû fájl nem létezik!");
  ExpectOnlyMessages({first, second});
  EXPECT_EQ(screen_.getx(), 8 * static_cast<int>(first.size() + second.size()));
}

TEST_F(BmpReader, AReadOnlyFileLoadsAndStaysAsItWas) {
  Picture picture;
  const std::vector<std::uint8_t> bytes = picture.Bytes();
  const std::string name = Write(bytes);
  std::filesystem::permissions(name, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  DrawBmpFile(screen_, Cp437(name.c_str()), 0, 0);
  ExpectPicture(picture, 0, 0, 0);
  std::ifstream file(name, std::ios::binary);
  EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {}), bytes);
}

TEST_F(BmpReader, ThePointerPictureDrawsAnArrowFromTheTopLeft) {
  DrawBmpFile(screen_, PAGEDIT_ASSETS_DIR "/wk2.bmp", 0, 0);
  EXPECT_EQ(screen_.getx(), 0) << "the pointer picture was refused";
  EXPECT_NE(screen_.getpixel(0, 1), 14) << "the tip";
  EXPECT_EQ(screen_.getpixel(1, 1), 14);
  EXPECT_EQ(screen_.getpixel(1, 3), 15) << "the white body";
  for (int x = 0; x < ScreenWidth; ++x) ASSERT_EQ(screen_.getpixel(x, 0), 14) << x;
  const HardwareColour black = screen_.HardwareColourAt(0);
  EXPECT_EQ(screen_.PaletteEntry(0), 0);
  EXPECT_EQ(black.Red + black.Green + black.Blue, 0);
}

TEST(BmpHostFileName, NamesNoFileCanHaveGetNone) {
  struct Case {
    std::string Name;
    std::optional<std::string> Host;
  };
  const Case cases[] = {
      {"", std::nullopt},
      {std::string("a\0b", 3), std::nullopt},
      {std::string("\0", 1), std::nullopt},
      {"WK2.BMP", "WK2.BMP"},
      {"k\x82p.bmp", "k\xC3\xA9p.bmp"},
  };
  for (const Case& test : cases) EXPECT_EQ(HostFileName(test.Name), test.Host) << Cp437ToUtf8(test.Name);
}

}  // namespace
}  // namespace pagedit
