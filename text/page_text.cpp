// Reading a cell: a typed glyph fills the cell's first seven columns with one paper colour and
// draws its set pixels in one ink colour; the eighth column is never filled (the vertical grid
// lines run there), so only the glyph's own pixels in it count. A cell of at most two colours in
// its seven filled columns gives the pattern of each colour, and the glyphs of that pattern are
// found by look-up, not by trying all 256.
#include "text/page_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <tuple>
#include <vector>

#include "editor/home_values.h"
#include "pc/cp437.h"
#include "pc/font.h"
#include "text/typing.h"

namespace pagedit {
namespace {

constexpr int GlyphSize = 8, FilledColumns = 7;
// The seven filled columns of the eight rows, seven bits a row, the top row lowest.
constexpr std::uint64_t AllFilled = (std::uint64_t{1} << (FilledColumns * GlyphSize)) - 1;
// A block's corners stand on the grid lines: its first cell starts one pixel right of the
// vertical line and two rows below the horizontal one.
constexpr int BlockFirstCellX = 1, BlockFirstCellY = 2;

std::uint64_t FilledPattern(const Glyph& glyph) {
  std::uint64_t pattern = 0;
  for (int row = 0; row < GlyphSize; ++row)
    pattern |= static_cast<std::uint64_t>(glyph[row] >> 1) << (row * FilledColumns);
  return pattern;
}

struct PatternEntry {
  std::uint64_t Pattern;
  std::uint8_t Code;
  bool operator<(const PatternEntry& other) const {
    return std::tie(Pattern, Code) < std::tie(other.Pattern, other.Code);
  }
};

const std::array<PatternEntry, 256>& GlyphsByPattern() {
  static const std::array<PatternEntry, 256> table = [] {
    std::array<PatternEntry, 256> entries{};
    for (int code = 0; code < 256; ++code)
      entries[code] = {FilledPattern(Cp437Glyphs[code]), static_cast<std::uint8_t>(code)};
    std::sort(entries.begin(), entries.end());
    return entries;
  }();
  return table;
}

using CellPixels = std::array<std::array<std::uint8_t, GlyphSize>, GlyphSize>;

// Where one cell could be read two ways (a glyph and its inverse, a plain cell as a space or a
// full block), the reading kept is the likelier: ink that is not colour 0 (which shows the
// background), then less ink in the filled columns, then more of the eighth column explained.
struct Reading {
  std::uint8_t Code;
  bool InkIsBackground;
  int FilledInk, EighthInk;
  bool operator<(const Reading& other) const {
    return std::tuple(InkIsBackground, FilledInk, -EighthInk, Code) <
           std::tuple(other.InkIsBackground, other.FilledInk, -other.EighthInk, other.Code);
  }
};

// The glyphs whose filled columns are `pattern`, with their eighth-column pixels in the ink. An
// ink not yet known (a cell of paper alone) is the colour those pixels have.
void ConsiderPattern(const CellPixels& pixels, std::uint64_t pattern, std::optional<int> ink,
                     std::optional<int> paper, std::optional<Reading>& best) {
  const auto& table = GlyphsByPattern();
  const auto [first, last] = std::equal_range(
      table.begin(), table.end(), PatternEntry{pattern, 0},
      [](const PatternEntry& a, const PatternEntry& b) { return a.Pattern < b.Pattern; });
  for (auto entry = first; entry != last; ++entry) {
    const Glyph& glyph = Cp437Glyphs[entry->Code];
    std::optional<int> glyph_ink = ink;
    int eighth = 0;
    bool drawn = true;
    for (int row = 0; row < GlyphSize && drawn; ++row) {
      if ((glyph[row] & 1) == 0) continue;
      const int colour = pixels[row][GlyphSize - 1];
      if (!glyph_ink) glyph_ink = colour;
      drawn = colour == *glyph_ink && colour != paper;
      ++eighth;
    }
    if (!drawn) continue;
    const Reading reading{entry->Code, glyph_ink == BLACK, std::popcount(pattern), eighth};
    if (!best || reading < *best) best = reading;
  }
}

// The code of the glyph the cell shows, or nothing when it shows none.
std::optional<std::uint8_t> ReadCell(const TextCells& cells, int x, int y) {
  CellPixels pixels;
  for (int row = 0; row < GlyphSize; ++row) {
    const std::uint8_t* line = cells.Pixels + static_cast<std::size_t>(y + row) * cells.Stride + x;
    std::copy(line, line + GlyphSize, pixels[row].begin());
  }
  const int first = pixels[0][0];
  std::optional<int> second;
  std::uint64_t first_pattern = 0;
  for (int row = 0; row < GlyphSize; ++row)
    for (int column = 0; column < FilledColumns; ++column) {
      const int colour = pixels[row][column];
      if (colour == first)
        first_pattern |= std::uint64_t{1} << (row * FilledColumns + FilledColumns - 1 - column);
      else if (!second)
        second = colour;
      else if (colour != *second)
        return std::nullopt;  // a glyph has one ink and one paper
    }
  std::optional<Reading> best;
  if (second) {
    ConsiderPattern(pixels, first_pattern, first, second, best);
    ConsiderPattern(pixels, AllFilled & ~first_pattern, second, first, best);
  } else {
    ConsiderPattern(pixels, AllFilled, first, std::nullopt, best);
    ConsiderPattern(pixels, 0, std::nullopt, first, best);
  }
  if (!best) return std::nullopt;
  return best->EighthInk == 0 && best->FilledInk == 0 ? ' ' : best->Code;
}

// How many glyphs, `step` apart from `first` on, fit into `length` pixels.
int CellsThatFit(int length, int first, int step) {
  return length < first + GlyphSize ? 0 : (length - first - GlyphSize) / step + 1;
}

// A cell without ink always reads as a space, so one that matches no glyph holds ink.
std::string ReadRow(const TextCells& cells, int row) {
  std::string codes;
  const int y = cells.Top + row * RowHeight;
  for (int column = 0; column < cells.Columns; ++column)
    codes.push_back(
        static_cast<char>(ReadCell(cells, cells.Left + column * CellWidth, y).value_or('?')));
  codes.erase(codes.find_last_not_of(' ') + 1);
  return codes;
}

}  // namespace

std::string ReadText(const TextCells& cells) {
  std::vector<std::string> rows;
  rows.reserve(static_cast<std::size_t>(cells.Rows));
  for (int row = 0; row < cells.Rows; ++row) rows.push_back(ReadRow(cells, row));
  const auto has_text = [](const std::string& row) { return !row.empty(); };
  const auto first = std::find_if(rows.begin(), rows.end(), has_text);
  const auto last = std::find_if(rows.rbegin(), rows.rend(), has_text).base();
  std::string text;
  for (auto row = first; row < last; ++row) text += Cp437ToUtf8(*row) + '\n';
  return text;
}

std::string PageText(std::span<const std::uint8_t> page) {
  if (page.size() < static_cast<std::size_t>(ScreenWidth) * ScreenHeight) return {};
  constexpr int LastCellX = HomeRightMargin - 3;
  return ReadText({.Pixels = page.data(),
                   .Stride = ScreenWidth,
                   .Left = HomeLineStartX,
                   .Top = FirstRowY,
                   .Columns = (LastCellX - HomeLineStartX) / CellWidth + 1,
                   .Rows = (LastRowY - FirstRowY) / RowHeight + 1});
}

std::string PageText(const Surface& screen) {
  return PageText(std::span<const std::uint8_t>(
      screen.Row(0), static_cast<std::size_t>(ScreenWidth) * ScreenHeight));
}

std::string BlockText(const ImageBuffer& block) {
  if (block.size() < ImageHeaderSize) return {};
  const int width = block[0] | block[1] << 8, height = block[2] | block[3] << 8;
  if (block.size() < ImageHeaderSize + static_cast<std::size_t>(width) * height) return {};
  return ReadText({.Pixels = block.data() + ImageHeaderSize,
                   .Stride = width,
                   .Left = BlockFirstCellX,
                   .Top = BlockFirstCellY,
                   .Columns = CellsThatFit(width, BlockFirstCellX, CellWidth),
                   .Rows = CellsThatFit(height, BlockFirstCellY, RowHeight)});
}

}  // namespace pagedit
