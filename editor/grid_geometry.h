// The character grid that text is typed into and that the grid lines, blocks and margins keep
// to: cells 8 pixels wide, the font's width, in rows 10 pixels high, the 8 x 8 glyph at the top
// of its row. Every step that works out a cell, a row or a grid line takes it from here.
#pragma once

#include <cstdint>

namespace pagedit {

constexpr int CellWidth = 8, RowHeight = 10;

// From a grid point (x a multiple of CellWidth, y one of RowHeight; the margins are such x):
// its vertical grid line and the first column of its cell lie left of it, its horizontal grid
// line and the top of its row below it. So cells begin at x = 8n - 3 and rows at y = 10k + 3.
constexpr int VerticalLineOffset = -4, CellOffset = -3;
constexpr int HorizontalLineOffset = 1, RowTopOffset = 3;

// A line begins in the cell right of the left margin, x 13 at the home margin.
constexpr std::int16_t LineIndent = CellWidth + CellOffset;

// The rows the text cursor stands on: tops 33 .. 443.
constexpr std::int16_t FirstRowY = 3 * RowHeight + RowTopOffset;
constexpr std::int16_t LastRowY = 44 * RowHeight + RowTopOffset;

// The grid lines F3 and F4 show: x 12 .. 628 and y 31 .. 451.
constexpr int FirstGridLineX = 2 * CellWidth + VerticalLineOffset;
constexpr int LastGridLineX = 79 * CellWidth + VerticalLineOffset;
constexpr int FirstGridLineY = 3 * RowHeight + HorizontalLineOffset;
constexpr int LastGridLineY = 45 * RowHeight + HorizontalLineOffset;

// The grid point, counted in cells and rows, of the cell a click or a block corner at (x, y)
// takes: x from a vertical grid line up to the next, y from one pixel below a row's top down to
// the next top. The Pointer never stands at a negative position there.
constexpr int GridColumnAt(int x) { return (x - VerticalLineOffset) / CellWidth; }
constexpr int GridRowAt(int y) { return (y - RowTopOffset - 1) / RowHeight; }

}  // namespace pagedit
