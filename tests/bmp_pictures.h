// Small 4-bit pictures made by the tests themselves, byte for byte, and a screen to draw them
// on that knows what it held before: for the reader's tests and for the editor's drawing of
// picture files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "pc/surface.h"

namespace pagedit {

using Palette = std::array<std::array<std::uint8_t, 4>, 16>;  // blue, green, red, reserved

// Entry 0 all zero; the others keep their three components apart so that a swapped channel or
// a missing division by 4 shows.
inline Palette TestPalette() {
  Palette palette{};
  for (int index = 1; index < 16; ++index)
    palette[index] = {static_cast<std::uint8_t>(4 * index + 1),
                      static_cast<std::uint8_t>(8 * index + 2),
                      static_cast<std::uint8_t>(16 * index + 3), 0};
  return palette;
}

// Never 14, the colour the screen is filled with before a picture is drawn.
inline int DefaultColour(int column, int row) { return (column + row) % 14; }

struct Picture {
  std::int32_t Width = 16, Height = 16;
  std::int32_t RowLength = 8;  // bytes per stored row, written independently of the reader's rule
  std::uint16_t BitCount = 4;
  // The header's biSize, biClrUsed and bfOffBits, and how the file is laid out: the entries of
  // the colour table written after an info header of InfoSize bytes, then zero bytes up to
  // PixelOffset where it lies past them.
  std::uint32_t InfoSize = 40, ColoursUsed = 16, PixelOffset = 118;
  std::size_t TableEntries = 16;
  Palette Colours = TestPalette();
  std::function<int(int column, int row)> Colour = DefaultColour;  // row 0 is the top row

  std::vector<std::uint8_t> Bytes() const;
};

inline void Put16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void Put32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
  Put16(bytes, offset, value & 0xFFFF);
  Put16(bytes, offset + 2, value >> 16);
}

inline std::vector<std::uint8_t> Picture::Bytes() const {
  std::vector<std::uint8_t> bytes(14 + std::max<std::size_t>(InfoSize, 40));
  Put16(bytes, 0, 19778);
  Put32(bytes, 10, PixelOffset);
  Put32(bytes, 14, InfoSize);
  Put32(bytes, 18, static_cast<std::uint32_t>(Width));
  Put32(bytes, 22, static_cast<std::uint32_t>(Height));
  Put16(bytes, 26, 1);
  Put16(bytes, 28, BitCount);
  Put32(bytes, 46, ColoursUsed);
  for (std::size_t index = 0; index < TableEntries; ++index)
    bytes.insert(bytes.end(), Colours[index].begin(), Colours[index].end());
  if (bytes.size() < PixelOffset) bytes.insert(bytes.end(), PixelOffset - bytes.size(), 0);
  // A negative height stores the top row first.
  const int rows = std::abs(Height);
  for (int stored = 0; stored < rows; ++stored)
    for (int index = 0, row = Height < 0 ? stored : rows - 1 - stored; index < RowLength; ++index)
      bytes.push_back(
          static_cast<std::uint8_t>(Colour(2 * index, row) << 4 | Colour(2 * index + 1, row)));
  Put32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
  return bytes;
}

inline std::string Cp437(const char* utf8) { return Utf8ToCp437(utf8); }

inline std::string FirstDifference(const Surface& actual, const Surface& expected) {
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

inline bool SameColours(const Surface& a, const Surface& b) {
  for (int index = 0; index < 16; ++index) {
    const HardwareColour one = a.HardwareColourAt(index), other = b.HardwareColourAt(index);
    if (a.PaletteEntry(index) != b.PaletteEntry(index) || one.Red != other.Red ||
        one.Green != other.Green || one.Blue != other.Blue)
      return false;
  }
  return a.getbkcolor() == b.getbkcolor();
}

class BmpScreen : public testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::filesystem::temp_directory_path() /
                 ("pagedit_bmp_" + std::to_string(getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory_);
    screen_.setfillstyle(SOLID_FILL, 14);
    screen_.bar(0, 0, ScreenWidth - 1, ScreenHeight - 1);
    before_ = screen_;
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string Write(const std::vector<std::uint8_t>& bytes,
                    const std::string& file_name = "picture.bmp") {
    const std::filesystem::path path = directory_ / file_name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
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

}  // namespace pagedit
