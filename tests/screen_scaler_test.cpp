// The screen at thumbnail sizes: area averaging when shrinking, whole pixel copies when growing.
#include "formats/screen_scaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace pagedit {
namespace {

using Rgb = std::vector<std::uint8_t>;

std::vector<Rgb> Scaled(const Surface& screen, int longest_side) {
  ScreenScaler scaler(screen, longest_side);
  std::vector<Rgb> rows(static_cast<std::size_t>(scaler.Height()),
                        Rgb(static_cast<std::size_t>(scaler.Width()) * 3));
  for (int y = 0; y < scaler.Height(); ++y) scaler.Row(y, rows[static_cast<std::size_t>(y)].data());
  return rows;
}

std::uint8_t Red(const std::vector<Rgb>& rows, int x, int y) {
  return rows.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x) * 3);
}

// White is (255, 255, 255), black (0, 0, 0) in the standard colours; colour 0 shows black.
TEST(ScreenScaler, SizesKeepTheScreensProportionsAndGrowByWholeFactors) {
  const struct {
    int Asked, Width, Height;
  } cases[] = {{1, 1, 1},        {100, 100, 75},    {128, 128, 96},
               {256, 256, 192},  {639, 639, 479},   {640, 640, 480},
               {1000, 640, 480}, {1280, 1280, 960}, {1300, 1280, 960}};
  Surface screen;
  for (const auto& size : cases) {
    const ScreenScaler scaler(screen, size.Asked);
    EXPECT_EQ(scaler.Width(), size.Width) << size.Asked;
    EXPECT_EQ(scaler.Height(), size.Height) << size.Asked;
  }
}

// A one-pixel stroke is averaged into the pixel it falls in, by the share it covers: at 256 an
// output pixel covers 2.5 screen pixels, so the stroke gives 255 * 1 / 2.5 = 102.
TEST(ScreenScaler, AThinStrokeStaysVisibleWhenShrunk) {
  Surface screen;
  screen.setcolor(WHITE);
  screen.setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  screen.line(100, 0, 100, ScreenHeight - 1);
  screen.line(0, 300, ScreenWidth - 1, 300);
  const auto rows = Scaled(screen, 256);
  EXPECT_EQ(Red(rows, 40, 10), 102);
  EXPECT_EQ(Red(rows, 39, 10), 0);
  EXPECT_EQ(Red(rows, 41, 10), 0);
  EXPECT_EQ(Red(rows, 200, 120), 102);
  EXPECT_EQ(Red(rows, 200, 119), 0);
  // Where they cross, the 2.5 x 2.5 pixels covered hold 2.5 + 2.5 - 1 of white: 255 * 4 / 6.25.
  EXPECT_EQ(Red(rows, 40, 120), 163);
}

// A page of one colour stays that colour at every size: the weights of every output pixel add
// up to the whole, and no channel's sum runs into another's, even at full intensity over the
// widest spans (the whole screen in one pixel, or pixels just under one screen pixel wide).
TEST(ScreenScaler, APageOfOneColourKeepsItAtEverySize) {
  Surface screen;
  screen.setrgbpalette(screen.PaletteEntry(BLUE), 63, 1, 32);
  screen.setfillstyle(SOLID_FILL, BLUE);
  screen.bar(0, 0, ScreenMaxX, ScreenMaxY);
  const DisplayColour shown = screen.ShownColour(BLUE);
  for (const int size : {1, 2, 3, 7, 100, 255, 256, 257, 319, 320, 321, 479, 480, 638, 639}) {
    const auto rows = Scaled(screen, size);
    for (const Rgb& row : rows)
      for (std::size_t x = 0; x < row.size(); x += 3) {
        ASSERT_EQ(row[x], shown.Red) << size;
        ASSERT_EQ(row[x + 1], shown.Green) << size;
        ASSERT_EQ(row[x + 2], shown.Blue) << size;
      }
  }
}

TEST(ScreenScaler, HalfSizeAveragesEachSquareOfFour) {
  Surface screen;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) screen.putpixel(x, y, (x + y) % 2 == 0 ? WHITE : BLACK);
  const auto rows = Scaled(screen, 320);
  for (const Rgb& row : rows)
    for (const std::uint8_t channel : row) ASSERT_EQ(channel, 128);  // 127.5 rounded
}

TEST(ScreenScaler, GrowingCopiesEachPixelWithoutBlending) {
  Surface screen;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) screen.putpixel(x, y, (x * 7 + y * 3) % 16);
  const auto colours = screen.ShownColours();
  const auto rows = Scaled(screen, 1920);
  for (int y = 0; y < ScreenHeight * 3; y += 7)
    for (int x = 0; x < ScreenWidth * 3; x += 5) {
      const DisplayColour shown = colours[static_cast<std::size_t>(screen.getpixel(x / 3, y / 3))];
      const std::uint8_t* pixel = rows[static_cast<std::size_t>(y)].data() + x * 3;
      ASSERT_EQ(pixel[0], shown.Red);
      ASSERT_EQ(pixel[1], shown.Green);
      ASSERT_EQ(pixel[2], shown.Blue);
    }
}

}  // namespace
}  // namespace pagedit
