/*
 * Holds the drawing page to exact pixels: outlines and filled shapes, images, text, palette and
 * background, row copies and the record of changes. Each test works on pages of its own, sets the
 * write mode, colour and style it needs before it draws, and then reads back single points, a
 * count over the whole page or a copy of every pixel. Points show that a figure is where it
 * belongs; counts and copies also see strays elsewhere. Pages filled with noise serve where the
 * result must not depend on what lay beneath.
 */
#include "pc/surface.h"

#include <gtest/gtest.h>

#include "page_checks.h"

#include <functional>
#include <string>

namespace pagedit {
namespace {

// Row by row from the top, so that two pages compare with one ==. Only pixels are in it: two pages
// that differ just in palette give the same result.
std::vector<std::uint8_t> Pixels(const Surface& screen) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < ScreenHeight; ++y)
    pixels.insert(pixels.end(), screen.Row(y), screen.Row(y) + ScreenWidth);
  return pixels;
}

int CountColour(const Surface& screen, int colour) {
  int count = 0;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) count += screen.getpixel(x, y) == colour;
  return count;
}

// 16 is 0x10, whose low four bits are 0; -1 has every bit set and gives 15; 0x2A ends in 1010,
// which is 10.
TEST(Surface, ColourNumbersUseTheirLowFourBits) {
  Surface screen;
  screen.putpixel(1, 1, 16);
  screen.putpixel(2, 1, -1);
  screen.putpixel(3, 1, 0x2A);
  EXPECT_EQ(screen.getpixel(1, 1), 0);
  EXPECT_EQ(screen.getpixel(2, 1), 15);
  EXPECT_EQ(screen.getpixel(3, 1), 10);
}

TEST(Surface, OutsideTheScreenReadsTheBackgroundNumberAndDropsWrites) {
  Surface screen;
  screen.setbkcolor(7);
  // One point just past each edge of the 640 by 480 page, then one far off in both directions. The
  // 7 read back is neither the 3 just written nor the 0 of a blank page.
  for (auto [x, y] : {std::pair{-1, 0}, {640, 0}, {0, -1}, {0, 480}, {-30000, 30000}}) {
    screen.putpixel(x, y, 3);
    EXPECT_EQ(screen.getpixel(x, y), 7) << x << "," << y;
  }
  // Unlike putpixel, which would take 16 as 0, setbkcolor refuses the number and keeps 7.
  screen.setbkcolor(16);  // above 15: ignored
  EXPECT_EQ(screen.getbkcolor(), 7);
}

// Every XOR figure drawn twice leaves the page as it was, wherever it lies.
TEST(Surface, XorFiguresDrawnTwiceVanish) {
  using Figure = std::function<void(Surface&)>;
  const std::vector<std::pair<std::string, Figure>> figures = {
      {"thin line", [](Surface& s) { s.line(3, 7, 600, 300); }},
      {"thick steep line",
       [](Surface& s) {
         s.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
         s.line(100, 5, 110, 470);
       }},
      {"thick line off the screen",
       [](Surface& s) {
         s.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
         // Both ends lie off the screen, so the clipped line must touch the same pixels in both
         // draws.
         s.line(-50, -3, 700, 482);
       }},
      {"dashed line",
       [](Surface& s) {
         s.setlinestyle(DASHED_LINE, 0, NORM_WIDTH);
         s.line(0, 100, 639, 120);
       }},
      {"zero-length thick line",
       [](Surface& s) {
         s.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
         // A line of no length must still mark the page, or the check for a change after the first
         // draw fails.
         s.line(50, 50, 50, 50);
       }},
      {"thick rectangle",
       [](Surface& s) {
         s.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
         s.rectangle(400, 300, 20, 40);
       }},
      {"thick circle",
       [](Surface& s) {
         s.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
         s.circle(320, 240, 12);
       }},
      {"thick circle radius 0",
       [](Surface& s) {
         s.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
         s.circle(320, 240, 0);
       }},
      {"flat ellipse", [](Surface& s) { s.ellipse(300, 200, 0, 360, 250, 3); }},
      {"ellipse across the edge",
       [](Surface& s) {
         s.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
         s.ellipse(630, 470, 0, 360, 40, 300);
       }},
  };
  for (const auto& [name, draw] : figures) {
    Surface screen;
    // Over noise the XOR meets many different colours, and the second draw must bring back each
    // one.
    FillWithNoise(screen, 7);
    const auto before = Pixels(screen);
    screen.setwritemode(XOR_PUT);
    screen.setcolor(9);
    draw(screen);
    // Without this a figure that draws nothing would pass the check after the second draw.
    EXPECT_NE(Pixels(screen), before) << name;
    draw(screen);
    EXPECT_EQ(Pixels(screen), before) << name;
  }
}

// Once per call: on a blank page every pixel of an XOR figure shows the colour, none is
// changed back by a second visit.
TEST(Surface, XorFigureChangesEachPixelOnce) {
  Surface screen;
  screen.setwritemode(XOR_PUT);
  screen.setcolor(5);
  screen.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  // The circle ends near x 131 and the line starts near 200, so the two calls share no pixel.
  // Where they crossed, 5 ^ 5 would rightly give 0.
  screen.circle(100, 100, 30);
  screen.line(200, 200, 260, 230);
  // The sum rules out any colour but 0 and 5. The outline's points are then read one by one, since
  // a second visit would show there as 0.
  EXPECT_EQ(CountColour(screen, 0) + CountColour(screen, 5), ScreenWidth * ScreenHeight);
  EXPECT_EQ(screen.getpixel(130, 100), 5);  // the outline's rightmost point
  EXPECT_EQ(screen.getpixel(100, 100), 0);
  EXPECT_EQ(screen.getpixel(100, 69), 5);  // three pixels across at the top
  EXPECT_EQ(screen.getpixel(100, 71), 5);
}

// Each side includes both its ends, so a corner is drawn by two sides: 0 ^ 5 ^ 5 is 0, while the
// middle of a side is 5. Drawing corners once would change this result.
TEST(Surface, XorRectangleCornersChangeTwice) {
  Surface screen;
  screen.setwritemode(XOR_PUT);
  screen.setcolor(5);
  screen.rectangle(10, 10, 20, 30);
  for (auto [x, y] : {std::pair{10, 10}, {20, 10}, {10, 30}, {20, 30}})
    EXPECT_EQ(screen.getpixel(x, y), 0);
  EXPECT_EQ(screen.getpixel(15, 10), 5);
  EXPECT_EQ(screen.getpixel(10, 20), 5);
}

// A level line widens in y, an upright one in x: one pixel to each side of the line itself.
TEST(Surface, ThickLinesAreThreePixelsAcrossTheMinorAxis) {
  Surface screen;
  screen.setcolor(4);
  screen.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  screen.line(10, 50, 30, 50);
  screen.line(100, 10, 100, 30);
  for (int y : {49, 50, 51}) EXPECT_EQ(screen.getpixel(20, y), 4);
  EXPECT_EQ(screen.getpixel(20, 48), 0);
  EXPECT_EQ(screen.getpixel(20, 52), 0);
  for (int x : {99, 100, 101}) EXPECT_EQ(screen.getpixel(x, 20), 4);
  EXPECT_EQ(screen.getpixel(102, 20), 0);
}

TEST(Surface, BarFillsEdgesIncludedWhateverTheWriteMode) {
  Surface screen;
  screen.setwritemode(XOR_PUT);
  screen.setfillstyle(SOLID_FILL, 6);
  // Both calls cover x 10..20 and y 5..10, 11 by 6 pixels. Had the bar obeyed XOR_PUT, the second
  // call would have turned them back to 0 and the count would be 0.
  screen.bar(20, 10, 10, 5);  // corners in any order
  screen.bar(10, 5, 20, 10);
  EXPECT_EQ(CountColour(screen, 6), 11 * 6);
  EXPECT_EQ(screen.getpixel(10, 5), 6);
  EXPECT_EQ(screen.getpixel(20, 10), 6);
  EXPECT_EQ(screen.getpixel(21, 10), 0);
  screen.bar(-100, -100, 1000, 1000);  // clipped, whole screen
  EXPECT_EQ(CountColour(screen, 6), ScreenWidth * ScreenHeight);
}

// A brush dab: solid in its colour, and the same again when repeated under XOR_PUT.
TEST(Surface, FillEllipseIsSolidAndRepeatable) {
  Surface screen;
  FillWithNoise(screen, 3);
  screen.setwritemode(XOR_PUT);
  // A dashed rim would leave noise in its gaps, and a rim drawn by XOR would change on the second
  // call; the fill must follow neither setting.
  screen.setlinestyle(DASHED_LINE, 0, NORM_WIDTH);
  screen.setfillstyle(SOLID_FILL, 12);
  screen.setcolor(12);
  screen.fillellipse(200, 200, 19, 19);
  const auto once = Pixels(screen);
  // The box is 200 less and plus 19. Pixels are held to the colour only within radius 18, which
  // leaves the rounding of the rim free; two of the rim's outermost points are checked after the
  // loop.
  for (int y = 181; y <= 219; ++y)
    for (int x = 181; x <= 219; ++x)
      if ((x - 200) * (x - 200) + (y - 200) * (y - 200) <= 18 * 18) {
        EXPECT_EQ(screen.getpixel(x, y), 12);
      }
  EXPECT_EQ(screen.getpixel(219, 200), 12);
  EXPECT_EQ(screen.getpixel(200, 181), 12);
  screen.fillellipse(200, 200, 19, 19);
  EXPECT_EQ(Pixels(screen), once);
}

TEST(Surface, ImageRoundTripWithOffScreenPartsAsBackground) {
  Surface screen;
  screen.setbkcolor(7);
  FillWithNoise(screen, 11);
  // Four bytes of header, then one byte for each pixel, edges included: 0..16 is 17 across, and a
  // single pixel takes 5.
  EXPECT_EQ(screen.imagesize(0, 0, 16, 16), 4u + 17u * 17u);
  EXPECT_EQ(screen.imagesize(5, 5, 5, 5), 5u);
  ImageBuffer image(screen.imagesize(630, 470, 645, 485));
  screen.getimage(645, 485, 630, 470, image);  // corners in any order
  // The first pixel after the header is the top left one, although the corners were given the
  // other way round.
  EXPECT_EQ(image[4], screen.getpixel(630, 470));
  // The image is 16 by 16, so this is row 15, column 15: byte 259, the last of 260.
  EXPECT_EQ(image[4 + 15 * 16 + 15], 7);  // (645, 485) lies off the screen
  ImageBuffer copy(screen.imagesize(100, 100, 199, 149));
  screen.getimage(100, 100, 199, 149, copy);
  // The target, x 300..399 and y 200..249, does not overlap the source, so the source can still be
  // compared afterwards.
  screen.putimage(300, 200, copy, COPY_PUT);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x)
      ASSERT_EQ(screen.getpixel(300 + x, 200 + y), screen.getpixel(100 + x, 100 + y));
}

TEST(Surface, PutImageEdgeRules) {
  Surface source;
  source.setfillstyle(SOLID_FILL, 9);
  source.bar(0, 0, 639, 479);
  ImageBuffer image(source.imagesize(0, 0, 19, 19));
  source.getimage(0, 0, 19, 19, image);
  struct Case {
    int X, Y, Expected;
  };
  // The image is 20 by 20. Starting left of or above the page, or reaching past the right edge
  // (621 + 20 is 641), it is dropped whole; at 620 it just fits. Only the bottom edge clips: from
  // y 470 ten rows remain, 200 pixels.
  for (const Case& c : {Case{-1, 10, 0}, Case{10, -1, 0}, Case{621, 10, 0}, Case{620, 10, 400},
                        Case{10, 470, 200}}) {
    Surface screen;
    screen.putimage(c.X, c.Y, image, COPY_PUT);
    EXPECT_EQ(CountColour(screen, 9), c.Expected) << c.X << "," << c.Y;
  }
  Surface screen;
  screen.putimage(0, 0, ImageBuffer{}, COPY_PUT);            // empty buffer: nothing
  screen.putimage(0, 0, ImageBuffer{5, 0, 5, 0}, COPY_PUT);  // header promises more than it holds
  EXPECT_EQ(CountColour(screen, 0), ScreenWidth * ScreenHeight);
  screen.putimage(0, 0, image, XOR_PUT);
  screen.putimage(0, 0, image, XOR_PUT);
  EXPECT_EQ(CountColour(screen, 0), ScreenWidth * ScreenHeight);
}

TEST(Surface, GetImageIntoTooSmallABufferWritesNothing) {
  Surface screen;
  // The block needs 4 + 17 * 17 = 293 bytes and gets 10. The filler shows that not even the header
  // is written.
  ImageBuffer small(10, 0xAB);
  screen.getimage(0, 0, 16, 16, small);
  EXPECT_EQ(small, ImageBuffer(10, 0xAB));
}

TEST(Surface, PaletteAndBackground) {
  Surface screen;
  EXPECT_EQ(screen.ShownColour(0).Red, 0);
  EXPECT_EQ(screen.ShownColour(6).Green, 85);  // brown, not dark yellow
  EXPECT_EQ(screen.ShownColour(15).Blue, 255);
  screen.setbkcolor(7);
  // Colour 0 is shown as whatever colour the background number has, so it follows setbkcolor.
  EXPECT_EQ(screen.ShownColour(0).Red, screen.ShownColour(7).Red);
  screen.setbkcolor(0);
  EXPECT_EQ(screen.ShownColour(0).Red, 0);
  screen.setrgbpalette(3, 63, 0, 32);
  screen.setpalette(3, 3);
  EXPECT_EQ(screen.ShownColour(3).Red, 255);
  // Palette parts run from 0 to 63 and are scaled to 255 with rounding: (32 * 255 + 31) / 63 is
  // 130.
  EXPECT_EQ(screen.ShownColour(3).Blue, 130);
  screen.setbkcolor(5);
  screen.setrgbpalette(0, 10, 20, 30);
  screen.setpalette(0, 0);  // value 0 names a hardware colour: the background number becomes 0
  EXPECT_EQ(screen.getbkcolor(), 0);
  EXPECT_EQ(screen.ShownColour(0).Green, (20 * 255 + 31) / 63);
}

// Under XOR_PUT only the outlines XOR; pixels, images and text still replace what is there.
TEST(Surface, XorModeLeavesPixelsAndTextReplacing) {
  Surface screen;
  screen.setfillstyle(SOLID_FILL, 5);
  screen.bar(0, 0, 639, 479);
  ImageBuffer image(screen.imagesize(0, 0, 0, 0));
  screen.putpixel(0, 0, 6);
  screen.getimage(0, 0, 0, 0, image);
  screen.setwritemode(XOR_PUT);
  screen.setcolor(12);
  screen.putpixel(10, 10, 3);
  screen.outtextxy(20, 20, "\xdb");
  screen.putimage(30, 30, image, COPY_PUT);
  // XORed onto the 5 beneath, the pixel would be 5 ^ 3 = 6, the text 5 ^ 12 = 9 and the image 5 ^
  // 6 = 3. putimage goes by the mode it is given, not by setwritemode.
  EXPECT_EQ(screen.getpixel(10, 10), 3);
  EXPECT_EQ(screen.getpixel(20, 20), 12);
  EXPECT_EQ(screen.getpixel(30, 30), 6);
}

TEST(Surface, TextWritesOnlySetPixelsAndOuttextMoves) {
  Surface screen;
  screen.setfillstyle(SOLID_FILL, 3);
  screen.bar(0, 0, 639, 479);
  screen.setcolor(12);
  screen.outtextxy(100, 100, "\xdb ");  // full block, then a space
  EXPECT_EQ(screen.getpixel(100, 100), 12);
  EXPECT_EQ(screen.getpixel(107, 107), 12);
  EXPECT_EQ(screen.getpixel(108, 100), 3);  // the space writes nothing
  screen.outtext("ab");
  screen.outtext("c");
  // Three characters of 8 pixels from x 0: the second outtext goes on where the first ended, and
  // outtextxy before them did not move the position.
  EXPECT_EQ(screen.getx(), 24);
  screen.cleardevice();
  EXPECT_EQ(screen.getx(), 0);
  EXPECT_EQ(CountColour(screen, 0), ScreenWidth * ScreenHeight);
}

// The row copy gives what getpixel and putpixel one pixel at a time give, in the order that
// never reads a written pixel, wherever the span lies.
TEST(Surface, CopyRowSpanMatchesPixelByPixelCopies) {
  struct Case {
    int X1, X2, Y, ToX;
  };
  // Sources off the screen read as the background, 9: the span -20..-1 copied to 0 puts 9 in x
  // 0..19, and 640..660 copied to 632 fills 632..639.
  const Case cases[] = {
      {13, 615, 40, 21},         {21, 624, 40, 13},  // the insert and delete shifts
      {-3, 615, 40, 5},          {5, 624, 40, -3},   // starting left of the screen
      {-30000, 615, 40, -29992}, {-29992, 624, 40, -30000},
      {600, 700, 40, 608},       {630, 700, 40, 622},  // past the right edge
      {-20, -9, 40, -12},        {700, 800, 40, 692},  // wholly off the screen
      {-20, -1, 40, 0},          {640, 660, 40, 632},  // off-screen sources onto the screen
      {13, 615, -1, 21},         {13, 615, 480, 21},   // rows off the screen
      {13, 615, 0, 21},          {13, 615, 479, 21},
      {100, 99, 40, 108},        {300, 300, 40, 300},  // empty and one-pixel spans
  };
  for (const Case& c : cases) {
    Surface expected;
    FillWithNoise(expected, 7);
    expected.setbkcolor(9);
    Surface actual = expected;
    const int shift = c.ToX - c.X1;
    auto copy_pixel = [&](int x) { expected.putpixel(x + shift, c.Y, expected.getpixel(x, c.Y)); };
    // Moving right, the copy starts at the right end. From 13 to 21 in rising order, pixel 21
    // would be overwritten before it is read as the source of 29. Moving left needs the opposite
    // order.
    if (shift > 0)
      for (int x = c.X2; x >= c.X1; --x) copy_pixel(x);
    else
      for (int x = c.X1; x <= c.X2; ++x) copy_pixel(x);
    actual.CopyRowSpan(c.X1, c.X2, c.Y, c.ToX);
    EXPECT_EQ(Pixels(actual), Pixels(expected))
        << c.X1 << ".." << c.X2 << " row " << c.Y << " to " << c.ToX;
  }
}

TEST(Surface, ChangedRowsAreTracked) {
  Surface screen;
  screen.ForgetChanges();
  screen.putpixel(5, 17, 3);
  // Row 900 is off the screen: the write must be dropped without upsetting the record of rows.
  screen.putpixel(5, 900, 3);
  EXPECT_TRUE(screen.RowChanged(17));
  EXPECT_FALSE(screen.RowChanged(16));
  // Pixels and colours are recorded apart: putpixel marks its row only, and setbkcolor marks the
  // colours.
  EXPECT_FALSE(screen.ColoursChanged());
  screen.setbkcolor(2);
  EXPECT_TRUE(screen.ColoursChanged());
}

}  // namespace
}  // namespace pagedit
