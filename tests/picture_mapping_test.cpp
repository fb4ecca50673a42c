// Pictures of any colours mapped onto the screen's 16: the palette's own colours stay what
// they are, a colour between two is a mix of them in the right proportion, the alpha rule, and
// what is carried on stays bounded however far the picture lies from the palette.
#include "formats/picture_mapping.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "formats/decoded_picture.h"
#include "pc/surface.h"

namespace pagedit {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

std::array<DisplayColour, 16> StandardColours() { return Surface().ShownColours(); }

// The picture's rows mapped one after another.
std::vector<std::uint8_t> Mapped(const std::array<DisplayColour, 16>& palette, int width,
                                 int height, const std::vector<Rgba>& pixels) {
  PaletteMapping mapping(palette, width);
  std::vector<std::uint8_t> colours(pixels.size());
  for (int row = 0; row < height; ++row) {
    const auto* first = pixels[static_cast<std::size_t>(row * width)].data();
    mapping.MapRow(std::span(first, std::size_t{4} * static_cast<std::size_t>(width)),
                   std::span(colours).subspan(static_cast<std::size_t>(row * width),
                                              static_cast<std::size_t>(width)));
  }
  return colours;
}

std::vector<Rgba> Filled(int count, Rgba pixel) {
  return std::vector<Rgba>(static_cast<std::size_t>(count), pixel);
}

Rgba Opaque(DisplayColour colour) { return {colour.Red, colour.Green, colour.Blue, 255}; }

TEST(PictureMapping, ThePalettesOwnColoursMapToThemselves) {
  // The standard colours, and the start-up's, in which 0 shows the background 7: the first of
  // two equal colours is taken.
  Surface startup;
  startup.setbkcolor(LIGHTGRAY);
  struct Case {
    std::array<DisplayColour, 16> Palette;
    std::array<std::uint8_t, 16> Expected;
  } cases[] = {
      {StandardColours(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {startup.ShownColours(), {0, 1, 2, 3, 4, 5, 6, 0, 8, 9, 10, 11, 12, 13, 14, 15}},
  };
  for (const Case& test : cases) {
    // Each colour in a row of its own and after every other one in a row, so that a colour follows
    // every other colour once.
    std::vector<Rgba> pixels;
    for (int row = 0; row < 16; ++row)
      for (int column = 0; column < 16; ++column)
        pixels.push_back(Opaque(test.Palette[(row + column) % 16]));
    const std::vector<std::uint8_t> colours = Mapped(test.Palette, 16, 16, pixels);
    for (int index = 0; index < 256; ++index)
      EXPECT_EQ(colours[index], test.Expected[(index / 16 + index % 16) % 16]) << index;
  }
}

// A grey between DARKGRAY (85) and LIGHTGRAY (170) is mostly a mix of the two, whose mean is the
// grey's own colour in Oklab: lightness in proportion, and the few colours of other hues (a cyan
// or a brown as light as the grey is nearer to it than either grey) cancelling out.
TEST(PictureMapping, AGreyBetweenTwoGreysIsAMixOfThemInProportion) {
  const std::array<DisplayColour, 16> palette = StandardColours();
  for (const std::uint8_t grey : std::array<std::uint8_t, 3>{100, 128, 150}) {
    constexpr int Side = 64;
    const std::vector<std::uint8_t> colours =
        Mapped(palette, Side, Side, Filled(Side * Side, {grey, grey, grey, 255}));
    int greys = 0;
    double sum_l = 0, sum_a = 0, sum_b = 0;
    for (const std::uint8_t colour : colours) {
      greys += colour == DARKGRAY || colour == LIGHTGRAY;
      const PaletteMapping::Lab lab =
          OklabOf(palette[colour].Red, palette[colour].Green, palette[colour].Blue);
      sum_l += lab.L;
      sum_a += lab.A;
      sum_b += lab.B;
    }
    EXPECT_GT(greys, Side * Side * 9 / 10) << int{grey};
    EXPECT_NEAR(sum_l / (Side * Side), OklabOf(grey, grey, grey).L, 0.002) << int{grey};
    EXPECT_NEAR(sum_a / (Side * Side), 0, 0.002) << int{grey};
    EXPECT_NEAR(sum_b / (Side * Side), 0, 0.002) << int{grey};
  }
}

TEST(PictureMapping, PixelsUnderHalfAlphaAreTransparent) {
  struct Case {
    std::uint8_t Alpha, Expected;
  } cases[] = {{0, TransparentPixel}, {127, TransparentPixel}, {128, WHITE}, {255, WHITE}};
  for (const Case& test : cases)
    EXPECT_EQ(Mapped(StandardColours(), 1, 1, {{255, 255, 255, test.Alpha}})[0], test.Expected)
        << int{test.Alpha};
}

// A cut-out takes no error and passes none on: the white after it stays white, the grey before
// it is the grey's mix as without it.
TEST(PictureMapping, TransparentPixelsCarryNothingAcross) {
  std::vector<Rgba> pixels = Filled(8, {128, 128, 128, 255});
  pixels.push_back({0, 0, 0, 0});
  pixels.push_back({255, 255, 255, 255});
  const std::vector<std::uint8_t> colours = Mapped(StandardColours(), 10, 1, pixels);
  EXPECT_EQ(colours[8], TransparentPixel);
  EXPECT_EQ(colours[9], WHITE);
}

// Pure red lies beyond the palette's reds: each of its pixels misses it the same way, and what
// is carried down the rows would grow with every row were it not bounded. White after many rows
// of it is white again within a few rows, as it is after one.
TEST(PictureMapping, WhatIsCarriedOnStaysBoundedBeyondThePalette) {
  constexpr int Width = 64, RedRows = 1000, WhiteRows = 16;
  std::vector<Rgba> pixels = Filled(Width * RedRows, {255, 0, 0, 255});
  for (const Rgba& white : Filled(Width * WhiteRows, {255, 255, 255, 255})) pixels.push_back(white);
  const std::vector<std::uint8_t> colours =
      Mapped(StandardColours(), Width, RedRows + WhiteRows, pixels);
  for (std::size_t index = std::size_t{Width} * (RedRows + 4); index < colours.size(); ++index)
    ASSERT_EQ(colours[index], WHITE) << index / Width << "," << index % Width;
}

// At the picture's edges, whatever the size: every pixel gets a colour number or stays
// transparent, and the screen outside the picture is untouched.
TEST(PictureMapping, PicturesOfAnySizeAreDrawnWithinThemselves) {
  struct Case {
    int Width, Height, X, Y;
  } cases[] = {{1, 1, 0, 0}, {1, 7, 639, 0}, {7, 1, 0, 479}, {3, 3, -1, -1}, {50, 40, 620, 460}};
  for (const Case& test : cases) {
    Surface screen;
    std::vector<std::uint8_t> rgba;
    for (int index = 0; index < test.Width * test.Height; ++index)
      for (const int value : {index * 37 % 256, index * 91 % 256, index * 13 % 256, 255})
        rgba.push_back(static_cast<std::uint8_t>(value));
    MemoryPictureRows rows(test.Width, test.Height, rgba);
    ASSERT_TRUE(DrawMappedPicture(screen, rows, test.X, test.Y));
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        const bool inside =
            x >= test.X && x < test.X + test.Width && y >= test.Y && y < test.Y + test.Height;
        if (!inside) {
          ASSERT_EQ(screen.getpixel(x, y), 0) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace pagedit
