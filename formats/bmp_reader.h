// The bitmap reader: draws an uncompressed 16-colour Windows bitmap on the screen and gives the
// screen's 16 colour numbers the picture's colours. Used for the pointer picture at start-up
// and for stamping pictures onto the page. Parsing reads the header and the palette from a
// byte source; drawing then pulls the rows from it one at a time, so a picture of any size
// costs one row of memory.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/byte_source.h"
#include "pc/surface.h"

namespace pagedit {

struct BmpPicture {
  std::int32_t Width = 0;
  std::int32_t Height = 0;                    // negative: the rows are stored top row first
  std::int16_t RowLength = 0;                // bytes per stored row, padding included
  std::array<std::uint8_t, 64> Palette = {};  // entries 0..15: blue, green, red, reserved
};

// The picture, or the message that refuses it.
struct ParsedBmp {
  std::optional<BmpPicture> Picture;
  std::string Refusal;
};

// Reads the header and the palette; the source then stands at the first stored row. A source
// too short for every row the header promises is refused before a row is read.
ParsedBmp ParseBmp(ByteSource& source);

// Gives the screen's 16 colour numbers the picture's colours, each component divided by 4 into
// the hardware's 6 bits, and sets the background number to 0. DrawBmp does this first; alone
// it gives a page the colours of a picture that is not drawn.
void ApplyPalette(Surface& screen, const BmpPicture& picture);

// Takes the picture's colours and draws its rows, read one at a time from the source, with the
// top-left pixel at (x, y + 1). Rows that fall off the screen are skipped, not decoded. The
// message when the picture cannot be drawn: fewer than 16 colours (nothing changed), or the
// source failing part way (the rows before it are drawn).
std::optional<std::string> DrawBmp(Surface& screen, ByteSource& source, const BmpPicture& picture,
                                   std::int16_t x, std::int16_t y);

// Both: the message that refuses the picture or stops its drawing; nothing when it is drawn.
std::optional<std::string> DrawBmpOrRefuse(Surface& screen, ByteSource& source, std::int16_t x, std::int16_t y);

// name is the host's complete file name (no extension is added). A file that is refused leaves
// a message at the current text position instead, and neither the palette nor any pixel
// changes: then the result is false. So it is for a file that fails part way through
// its rows, but the rows before the failure stay drawn.
bool DrawBmpFile(Surface& screen, std::string_view name, std::int16_t x, std::int16_t y);
// "A(z) NAME" followed by end: the form of every message about a named file; name and end are
// code page 437 bytes.
std::string FileMessage(std::string_view name, std::string_view end);
// The message for a file that cannot be opened.
std::string MissingFileMessage(std::string_view name);

}  // namespace pagedit
