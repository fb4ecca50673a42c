// Reading a cell: a typed glyph fills the cell's first seven columns with one paper colour and
// draws its set pixels in one ink colour; the eighth column is never filled (the vertical grid
// lines run there), so only the glyph's own pixels in it count. A cell of at most two colours in
// its seven filled columns gives the pattern of each colour, and the glyphs of that pattern are
// found by look-up, not by trying all 256.
#include "text/page_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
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

// One cell: each row's eight pixels in one word, the leftmost in the lowest byte.
using CellRows = std::array<std::uint64_t, GlyphSize>;

std::uint64_t RowWord(const std::uint8_t* pixels) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, pixels, sizeof word);
  } else {
    for (int column = 0; column < GlyphSize; ++column)
      word |= std::uint64_t{pixels[column]} << (8 * column);
  }
  return word;
}

int PixelAt(std::uint64_t row, int column) {
  return static_cast<int>((row >> (8 * column)) & 0xFF);
}

// Which pixels of the row have the colour, as a glyph's row byte: bit 7 for the leftmost. All
// eight at once: a byte of the row that equals the colour is 0 after the exclusive or, and only
// such a byte keeps its top bit clear when its low seven bits are added to 7F (no carry leaves
// a byte); the eight top bits are then multiplied into one byte, each to its own place.
std::uint8_t ColumnsOfColour(std::uint64_t row, int colour) {
  constexpr std::uint64_t EachByte = 0x0101010101010101u, LowSeven = 0x7F * EachByte,
                          TopBits = 0x80 * EachByte, ToGlyphBits = 0x8040201008040201u;
  const std::uint64_t differing = row ^ (EachByte * static_cast<std::uint8_t>(colour));
  const std::uint64_t same = ~(((differing & LowSeven) + LowSeven) | differing) & TopBits;
  return static_cast<std::uint8_t>(((same >> 7) * ToGlyphBits) >> 56);
}

// The filled columns of a glyph's row byte.
constexpr std::uint8_t FilledBits = 0xFE;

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
void ConsiderPattern(const CellRows& rows, std::uint64_t pattern, std::optional<int> ink,
                     std::optional<int> paper, std::optional<Reading>& best) {
  const auto& table = GlyphsByPattern();
  const auto below = [](const PatternEntry& entry, std::uint64_t wanted) {
    return entry.Pattern < wanted;
  };
  for (auto entry = std::lower_bound(table.begin(), table.end(), pattern, below);
       entry != table.end() && entry->Pattern == pattern; ++entry) {
    const Glyph& glyph = Cp437Glyphs[entry->Code];
    std::optional<int> glyph_ink = ink;
    int eighth = 0;
    bool drawn = true;
    for (int row = 0; row < GlyphSize && drawn; ++row) {
      if ((glyph[row] & 1) == 0) continue;
      const int colour = PixelAt(rows[row], GlyphSize - 1);
      if (!glyph_ink) glyph_ink = colour;
      drawn = colour == *glyph_ink && colour != paper;
      ++eighth;
    }
    if (!drawn) continue;
    const Reading reading{entry->Code, glyph_ink == BLACK, std::popcount(pattern), eighth};
    if (!best || reading < *best) best = reading;
  }
}

// The second colour of the filled columns: the first pixel, row by row, not of the first.
std::optional<int> SecondColour(const CellRows& rows,
                                const std::array<std::uint8_t, GlyphSize>& of_first) {
  for (int row = 0; row < GlyphSize; ++row)
    if (const auto others = static_cast<std::uint8_t>(~of_first[row] & FilledBits))
      return PixelAt(rows[row], std::countl_zero(others));
  return std::nullopt;
}

// The code of the glyph the cell shows, or nothing when it shows none.
std::optional<std::uint8_t> ReadCell(const TextCells& cells, int x, int y) {
  CellRows rows;
  for (int row = 0; row < GlyphSize; ++row)
    rows[row] = RowWord(cells.Pixels + static_cast<std::size_t>(y + row) * cells.Stride + x);
  const int first = PixelAt(rows[0], 0);
  std::array<std::uint8_t, GlyphSize> of_first;
  for (int row = 0; row < GlyphSize; ++row) of_first[row] = ColumnsOfColour(rows[row], first);
  const std::optional<int> second = SecondColour(rows, of_first);
  std::uint64_t first_pattern = 0;
  for (int row = 0; row < GlyphSize; ++row) {
    // A glyph has one ink and one paper.
    if (second &&
        ((of_first[row] | ColumnsOfColour(rows[row], *second)) & FilledBits) != FilledBits)
      return std::nullopt;
    first_pattern |= (std::uint64_t{of_first[row]} >> 1) << (row * FilledColumns);
  }
  std::optional<Reading> best;
  if (second) {
    ConsiderPattern(rows, first_pattern, first, second, best);
    ConsiderPattern(rows, AllFilled & ~first_pattern, second, first, best);
  } else {
    ConsiderPattern(rows, AllFilled, first, std::nullopt, best);
    ConsiderPattern(rows, 0, std::nullopt, first, best);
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
