// The bitmap reader: draws an uncompressed 16-colour Windows bitmap on the screen and gives the
// screen's 16 colour numbers the picture's colours. Used for the pointer picture at start-up
// and for stamping pictures onto the page. Parsing reads the header and the palette from a
// byte source; drawing then pulls the rows from it one at a time, so a picture of any size
// costs one row of memory. A picture that cannot be drawn gives the reason as a value; the
// editor words it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "formats/byte_source.h"
#include "pc/surface.h"

namespace pagedit {

struct BmpPicture {
  std::int32_t Width = 0;
  std::int32_t Height = 0;                    // negative: the rows are stored top row first
  std::int16_t RowLength = 0;                 // bytes per stored row, padding included
  std::array<std::uint8_t, 64> Palette = {};  // entries 0..15: blue, green, red, reserved
  int ColoursUsed = 16;                       // the entries the file's colour table holds
};

// Why a picture is not drawn, or stops being drawn part way.
enum class BmpFault : std::uint8_t {
  NotWindowsBitmap,  // the type, a reserved word, the planes or the bits per pixel are no bitmap's
  Compressed,
  NotFourBit,     // 1, 8 or 24 bits per pixel, as BitCount tells
  Truncated,      // the file ends before its header, its palette or a row it promises
  BadSize,        // a width of zero, negative or with rows too long; a height of -2^31
  TooFewColours,  // the screen shows fewer than 16 colours
};

struct BmpRefusal {
  BmpFault Fault = BmpFault::NotWindowsBitmap;
  std::uint16_t BitCount = 0;  // NotFourBit: the picture's bits per pixel
  bool operator==(const BmpRefusal&) const = default;
};

// The picture, or why it is refused.
struct ParsedBmp {
  std::optional<BmpPicture> Picture;
  BmpRefusal Refusal;  // when there is no picture
};

// Reads the header and the colour table; the source then stands at the first stored row. The
// table holds biClrUsed entries (0, or more than 16, meaning 16) after an info header of
// biSize bytes, and the rows start at bfOffBits, or right after the table when bfOffBits points
// into it. A source too short for every row the header promises is refused before a row is
// read.
ParsedBmp ParseBmp(ByteSource& source);

// Gives the screen's colour numbers the picture's colours, each component divided by 4 into
// the hardware's 6 bits, and sets the background number to 0; the numbers past the picture's
// table keep the colours they show. DrawBmp does this first; alone
// it gives a page the colours of a picture that is not drawn.
void ApplyPalette(Surface& screen, const BmpPicture& picture);

// Takes the picture's colours and draws its rows, read one at a time from the source, with the
// top-left pixel at (x, y + 1). Rows that fall off the screen are skipped, not decoded. Why the
// picture cannot be drawn: fewer than 16 colours (nothing changed), or the source failing part
// way (Truncated; the rows before it are drawn).
std::optional<BmpRefusal> DrawBmp(Surface& screen, ByteSource& source, const BmpPicture& picture,
                                  std::int16_t x, std::int16_t y);

// Both: why the picture is refused or its drawing stopped; nothing when it is drawn.
std::optional<BmpRefusal> DrawBmpOrRefuse(Surface& screen, ByteSource& source, std::int16_t x,
                                          std::int16_t y);

}  // namespace pagedit
