// The text on a page read back from its pixels: every character was typed as an 8 x 8 glyph
// into a cell of the text grid, so each cell is matched against the font's 256 glyphs, in any
// one colour over any paper.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pc/surface.h"

namespace pagedit {

// Pixels of colour numbers, Stride a row; the grid's first cell has its top-left corner at
// (Left, Top), and Columns x Rows cells follow at the grid's steps.
struct TextCells {
  const std::uint8_t* Pixels;
  int Stride;
  int Left, Top, Columns, Rows;
};

// UTF-8, one line for each row of cells, each line ending in a newline. A cell that matches no
// glyph reads as '?'; trailing spaces are left out, and so are the empty rows before the first
// line of text and after the last, while those between stay.
std::string ReadText(const TextCells& cells);
// The page's rows 33 to 443 from x 13 to 621: every cell a line can reach. page: ScreenWidth x
// ScreenHeight colour numbers.
std::string PageText(std::span<const std::uint8_t> page);
std::string PageText(const Surface& screen);
// A copied block: its corners stand on the grid lines, so it holds whole cells.
std::string BlockText(const ImageBuffer& block);

}  // namespace pagedit
