#include "formats/bmp_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "pc/cp437.h"

namespace pagedit {
namespace {

constexpr std::size_t HeaderSize = 54;
constexpr std::size_t PaletteSize = 16 * 4;
constexpr std::int64_t LongestRowLength = 32767;  // the row length is a 16-bit number

// Code page 437 bytes. A literal is split where a hex escape would swallow the next letter.
constexpr std::string_view FileMessageStart = "A(z) ";
constexpr std::string_view MissingFileEnd = " nev\x96 f\xA0jl nem l\x82tezik!";
constexpr std::string_view NotWindowsBitmap = "Nem Windows bitk\x82p \xA0llom\xA0ny!";
constexpr std::string_view CompressedBitmap =
    "Nem tud megjelen\xA1teni t\x94m\x94r\xA1tett \xA0llom\xA0nyt!";
constexpr std::string_view DepthNotShown =
    " bites sz\xA1neket tartalmaz\xA2 bitk\x82p megjelen\xA1t\x82s\x82re nem alkalmas!";
constexpr std::string_view TooFewColours =
    "Ez a m\xA2" "d nem t\xA0mogatja a 4 bites sz\xA1nek haszn\xA0lat\xA0t!";
constexpr std::string_view TruncatedBitmap = "Csonka bitk\x82p \xA0llom\xA0ny!";
constexpr std::string_view BadSizeBitmap = "Hib\xA0s m\x82ret\x96 bitk\x82p \xA0llom\xA0ny!";

struct BitmapHeader {
  std::uint16_t Type = 0, Reserved1 = 0, Reserved2 = 0, Planes = 0, BitCount = 0;
  std::int32_t Width = 0, Height = 0;
  std::uint32_t Compression = 0;
};

std::uint16_t Word(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t DoubleWord(const std::uint8_t* bytes) {
  return std::uint32_t{Word(bytes)} | std::uint32_t{Word(bytes + 2)} << 16;
}

BitmapHeader ParseHeader(const std::uint8_t* bytes) {
  BitmapHeader header;
  header.Type = Word(bytes);
  header.Reserved1 = Word(bytes + 6);
  header.Reserved2 = Word(bytes + 8);
  header.Width = static_cast<std::int32_t>(DoubleWord(bytes + 18));
  header.Height = static_cast<std::int32_t>(DoubleWord(bytes + 22));
  header.Planes = Word(bytes + 26);
  header.BitCount = Word(bytes + 28);
  header.Compression = DoubleWord(bytes + 30);
  return header;
}

std::optional<std::string> HeaderRefusal(const BitmapHeader& header) {
  if (header.Type != 19778 || header.Reserved1 != 0 || header.Reserved2 != 0 || header.Planes != 1)
    return std::string(NotWindowsBitmap);
  if (header.Compression != 0) return std::string(CompressedBitmap);
  if (header.BitCount == 1 || header.BitCount == 8 || header.BitCount == 24)
    return std::to_string(header.BitCount) + std::string(DepthNotShown);
  if (header.BitCount != 4) return std::string(NotWindowsBitmap);
  return std::nullopt;
}

std::int64_t RowLength(std::int32_t width) { return (std::int64_t{width} * 4 + 31) / 32 * 4; }

// A negative height is a picture stored top row first; -2^31 has no row count and is refused.
bool IsTopDown(const BmpPicture& picture) { return picture.Height < 0; }

std::uint64_t StoredRowCount(const BmpPicture& picture) {
  return static_cast<std::uint64_t>(std::abs(std::int64_t{picture.Height}));
}

ParsedBmp Refused(std::string_view message) { return {std::nullopt, std::string(message)}; }

// The highest all-zero entry, reserved byte included; 16 when none, which no nibble equals.
int TransparentIndex(const BmpPicture& picture) {
  int transparent = 16;
  for (int index = 0; index < 16; ++index) {
    const std::uint8_t* entry = picture.Palette.data() + 4 * index;
    if ((entry[0] | entry[1] | entry[2] | entry[3]) == 0) transparent = index;
  }
  return transparent;
}

// The screen rows the picture's rows go to, stored row k on First + Step * k. Bottom row first:
// from y + height, taken as a 16-bit number like every row position, up to y + 1; a height
// that wraps that number past the point gives no rows at all, so a picture never reaches above
// its point. Top row first: from y + 1 down, as far as a 16-bit row position goes.
struct RowSpan {
  int First = 0, Count = 0, Step = -1;
};

RowSpan ScreenRows(const BmpPicture& picture, std::int16_t y) {
  if (IsTopDown(picture))
    return {y + 1, static_cast<int>(std::min(StoredRowCount(picture), static_cast<std::uint64_t>(INT16_MAX - y))), 1};
  if (picture.Height < 1) return {};
  const auto first = static_cast<std::int16_t>(std::int64_t{y} + picture.Height);
  return {first, std::max(0, first - y)};
}

// The stored rows [Begin, End) are the ones that land on the screen.
struct RowRange {
  int Begin = 0, End = 0;
};

RowRange RowsOnScreen(const RowSpan& rows) {
  const int last_row = ScreenHeight - 1;
  const int begin = rows.Step < 0 ? rows.First - last_row : -rows.First;
  const int end = rows.Step < 0 ? rows.First + 1 : ScreenHeight - rows.First;
  const int clamped_begin = std::clamp(begin, 0, rows.Count);
  return {clamped_begin, std::clamp(end, clamped_begin, rows.Count)};
}

// Each stored byte gives two pixels, padding included, at columns that advance as 16-bit
// numbers from x, so the nibbles on the screen are at most two stretches of the row: the one
// that reaches column 0 counting up from x, and the one before the count wraps.
void DrawRow(Surface& screen, std::span<const std::uint8_t> row, int transparent, std::int16_t x, int screen_row) {
  constexpr int Wrap = 1 << 16;
  const int nibbles = static_cast<int>(2 * row.size());
  const int at_column_zero = static_cast<std::uint16_t>(-x);
  for (const int first : {at_column_zero - Wrap, at_column_zero}) {
    const int end = std::min(first + ScreenWidth, nibbles);
    for (int index = std::max(first, 0); index < end; ++index) {
      const int nibble = row[static_cast<std::size_t>(index >> 1)] >> (index & 1 ? 0 : 4) & 15;
      if (nibble != transparent) screen.putpixel(index - first, screen_row, nibble);
    }
  }
}

}  // namespace

std::string FileMessage(std::string_view name, std::string_view end) {
  return std::string(FileMessageStart) + std::string(name) + std::string(end);
}

std::string MissingFileMessage(std::string_view name) { return FileMessage(name, MissingFileEnd); }

// The width and the size are checked before the palette is read, so that a header no picture
// can have is named as such even when the file is also cut short.
ParsedBmp ParseBmp(ByteSource& source) {
  std::array<std::uint8_t, HeaderSize> header_bytes{};
  if (!source.Read(header_bytes)) return Refused(TruncatedBitmap);
  const BitmapHeader header = ParseHeader(header_bytes.data());
  if (const std::optional<std::string> refusal = HeaderRefusal(header)) return {std::nullopt, *refusal};
  const std::int64_t row_length = RowLength(header.Width);
  if (header.Width <= 0 || row_length > LongestRowLength || header.Height == INT32_MIN) return Refused(BadSizeBitmap);
  BmpPicture picture;
  picture.Width = header.Width;
  picture.Height = header.Height;
  picture.RowLength = static_cast<std::int16_t>(row_length);
  const std::uint64_t rows_size = StoredRowCount(picture) * static_cast<std::uint64_t>(row_length);
  if (source.Size() < HeaderSize + PaletteSize + rows_size || !source.Read(picture.Palette))
    return Refused(TruncatedBitmap);
  return {picture, ""};
}

void ApplyPalette(Surface& screen, const BmpPicture& picture) {
  for (int index = 0; index < 16; ++index) {
    const std::uint8_t* entry = picture.Palette.data() + 4 * index;  // blue, green, red, reserved
    screen.setrgbpalette(index, entry[2] / 4, entry[1] / 4, entry[0] / 4);
    screen.setpalette(index, index);
  }
}

// Rows that fall off the screen before it in the source are skipped past; rows after the
// screen's far edge are not read at all.
std::optional<std::string> DrawBmp(Surface& screen, ByteSource& source, const BmpPicture& picture,
                                   std::int16_t x, std::int16_t y) {
  if (screen.getmaxcolor() < 15) return std::string(TooFewColours);
  ApplyPalette(screen, picture);
  const RowSpan rows = ScreenRows(picture, y);
  const RowRange on_screen = RowsOnScreen(rows);
  if (!source.Skip(static_cast<std::uint64_t>(on_screen.Begin) * static_cast<std::uint64_t>(picture.RowLength)))
    return std::string(TruncatedBitmap);
  const int transparent = TransparentIndex(picture);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.RowLength));
  for (int stored = on_screen.Begin; stored < on_screen.End; ++stored) {
    if (!source.Read(row)) return std::string(TruncatedBitmap);
    DrawRow(screen, row, transparent, x, rows.First + rows.Step * stored);
  }
  return std::nullopt;
}

std::optional<std::string> DrawBmpOrRefuse(Surface& screen, ByteSource& source, std::int16_t x, std::int16_t y) {
  const ParsedBmp parsed = ParseBmp(source);
  return parsed.Picture ? DrawBmp(screen, source, *parsed.Picture, x, y) : parsed.Refusal;
}

bool DrawBmpFile(Surface& screen, std::string_view name, std::int16_t x, std::int16_t y) {
  FileSource source(name);
  const std::optional<std::string> refusal =
      source.Opened() ? DrawBmpOrRefuse(screen, source, x, y) : MissingFileMessage(Utf8ToCp437Shown(name));
  if (refusal) screen.outtext(*refusal);
  return !refusal;
}

}  // namespace pagedit
