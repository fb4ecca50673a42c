#include "formats/bmp_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace pagedit {
namespace {

// The file header (14 bytes) and the 40-byte info header after it, the fields read by their
// offsets from the file's start; all little-endian. The later, longer info headers begin as
// this one does.
constexpr std::size_t FileHeaderSize = 14, InfoHeaderSize = 40;
constexpr std::size_t HeaderSize = FileHeaderSize + InfoHeaderSize;
constexpr std::size_t TypeOffset = 0, Reserved1Offset = 6, Reserved2Offset = 8,
                      PixelOffsetOffset = 10;
constexpr std::size_t InfoSizeOffset = 14, WidthOffset = 18, HeightOffset = 22, PlanesOffset = 26,
                      BitCountOffset = 28, CompressionOffset = 30, ColoursUsedOffset = 46;
constexpr std::uint16_t BitmapType = 0x4D42;  // "BM"
constexpr std::uint32_t Uncompressed = 0;
constexpr std::size_t EntrySize = 4, MostEntries = 16;
constexpr std::int64_t LongestRowLength = 32767;  // the row length is a 16-bit number

struct BitmapHeader {
  std::uint16_t Type = 0, Reserved1 = 0, Reserved2 = 0, Planes = 0, BitCount = 0;
  std::int32_t Width = 0, Height = 0;
  std::uint32_t PixelOffset = 0, InfoSize = 0, Compression = 0, ColoursUsed = 0;
};

std::uint16_t Word(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t DoubleWord(const std::uint8_t* bytes) {
  return std::uint32_t{Word(bytes)} | std::uint32_t{Word(bytes + 2)} << 16;
}

BitmapHeader ParseHeader(const std::uint8_t* bytes) {
  BitmapHeader header;
  header.Type = Word(bytes + TypeOffset);
  header.Reserved1 = Word(bytes + Reserved1Offset);
  header.Reserved2 = Word(bytes + Reserved2Offset);
  header.PixelOffset = DoubleWord(bytes + PixelOffsetOffset);
  header.InfoSize = DoubleWord(bytes + InfoSizeOffset);
  header.Width = static_cast<std::int32_t>(DoubleWord(bytes + WidthOffset));
  header.Height = static_cast<std::int32_t>(DoubleWord(bytes + HeightOffset));
  header.Planes = Word(bytes + PlanesOffset);
  header.BitCount = Word(bytes + BitCountOffset);
  header.Compression = DoubleWord(bytes + CompressionOffset);
  header.ColoursUsed = DoubleWord(bytes + ColoursUsedOffset);
  return header;
}

std::optional<BmpRefusal> HeaderRefusal(const BitmapHeader& header) {
  if (header.Type != BitmapType || header.Reserved1 != 0 || header.Reserved2 != 0 ||
      header.Planes != 1)
    return BmpRefusal{BmpFault::NotWindowsBitmap};
  if (header.Compression != Uncompressed) return BmpRefusal{BmpFault::Compressed};
  if (header.BitCount == 1 || header.BitCount == 8 || header.BitCount == 24)
    return BmpRefusal{BmpFault::NotFourBit, header.BitCount};
  if (header.BitCount != 4) return BmpRefusal{BmpFault::NotWindowsBitmap};
  return std::nullopt;
}

std::int64_t RowLength(std::int32_t width) { return (std::int64_t{width} * 4 + 31) / 32 * 4; }

// A negative height is a picture stored top row first; -2^31 has no row count and is refused.
bool IsTopDown(const BmpPicture& picture) { return picture.Height < 0; }

std::uint64_t StoredRowCount(const BmpPicture& picture) {
  return static_cast<std::uint64_t>(std::abs(std::int64_t{picture.Height}));
}

ParsedBmp Refused(BmpFault fault) { return {std::nullopt, {fault}}; }

// Where the colour table and the rows lie in the file. A header shorter than the 40 bytes read
// is taken as 40 long, as a table longer than a 4-bit picture's is taken as 16 entries long;
// rows said to start inside the table start right after it.
struct FileLayout {
  std::uint64_t TableStart = HeaderSize, PixelStart = HeaderSize + MostEntries * EntrySize;
  std::size_t Entries = MostEntries;
};

FileLayout LayoutOf(const BitmapHeader& header) {
  FileLayout layout;
  layout.TableStart = FileHeaderSize + std::max<std::uint64_t>(header.InfoSize, InfoHeaderSize);
  if (header.ColoursUsed != 0 && header.ColoursUsed < MostEntries)
    layout.Entries = header.ColoursUsed;
  layout.PixelStart =
      std::max<std::uint64_t>(header.PixelOffset, layout.TableStart + layout.Entries * EntrySize);
  return layout;
}

// The highest all-zero entry of the table, reserved byte included; 16 when none, which no
// nibble equals.
int TransparentIndex(const BmpPicture& picture) {
  int transparent = 16;
  for (int index = 0; index < picture.ColoursUsed; ++index) {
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
    return {y + 1,
            static_cast<int>(
                std::min(StoredRowCount(picture), static_cast<std::uint64_t>(INT16_MAX - y))),
            1};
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
void DrawRow(Surface& screen, std::span<const std::uint8_t> row, int transparent, std::int16_t x,
             int screen_row) {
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

// The width and the size are checked before the palette is read, so that a header no picture
// can have is named as such even when the file is also cut short.
ParsedBmp ParseBmp(ByteSource& source) {
  std::array<std::uint8_t, HeaderSize> header_bytes{};
  if (!source.Read(header_bytes)) return Refused(BmpFault::Truncated);
  const BitmapHeader header = ParseHeader(header_bytes.data());
  if (const std::optional<BmpRefusal> refusal = HeaderRefusal(header))
    return {std::nullopt, *refusal};
  const std::int64_t row_length = RowLength(header.Width);
  if (header.Width <= 0 || row_length > LongestRowLength || header.Height == INT32_MIN)
    return Refused(BmpFault::BadSize);
  BmpPicture picture;
  picture.Width = header.Width;
  picture.Height = header.Height;
  picture.RowLength = static_cast<std::int16_t>(row_length);
  const FileLayout layout = LayoutOf(header);
  picture.ColoursUsed = static_cast<int>(layout.Entries);
  const std::uint64_t rows_size = StoredRowCount(picture) * static_cast<std::uint64_t>(row_length);
  const std::span<std::uint8_t> table(picture.Palette.data(), layout.Entries * EntrySize);
  if (source.Size() < layout.PixelStart + rows_size ||
      !source.Skip(layout.TableStart - HeaderSize) || !source.Read(table) ||
      !source.Skip(layout.PixelStart - layout.TableStart - table.size()))
    return Refused(BmpFault::Truncated);
  return {picture, {}};
}

void ApplyPalette(Surface& screen, const BmpPicture& picture) {
  for (int index = 0; index < picture.ColoursUsed; ++index) {
    const std::uint8_t* entry = picture.Palette.data() + 4 * index;  // blue, green, red, reserved
    screen.setrgbpalette(index, entry[2] / 4, entry[1] / 4, entry[0] / 4);
    screen.setpalette(index, index);
  }
}

// Rows that fall off the screen before it in the source are skipped past; rows after the
// screen's far edge are not read at all.
std::optional<BmpRefusal> DrawBmp(Surface& screen, ByteSource& source, const BmpPicture& picture,
                                  std::int16_t x, std::int16_t y) {
  if (screen.getmaxcolor() < 15) return BmpRefusal{BmpFault::TooFewColours};
  ApplyPalette(screen, picture);
  const RowSpan rows = ScreenRows(picture, y);
  const RowRange on_screen = RowsOnScreen(rows);
  if (!source.Skip(static_cast<std::uint64_t>(on_screen.Begin) *
                   static_cast<std::uint64_t>(picture.RowLength)))
    return BmpRefusal{BmpFault::Truncated};
  const int transparent = TransparentIndex(picture);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.RowLength));
  for (int stored = on_screen.Begin; stored < on_screen.End; ++stored) {
    if (!source.Read(row)) return BmpRefusal{BmpFault::Truncated};
    DrawRow(screen, row, transparent, x, rows.First + rows.Step * stored);
  }
  return std::nullopt;
}

std::optional<BmpRefusal> DrawBmpOrRefuse(Surface& screen, ByteSource& source, std::int16_t x,
                                          std::int16_t y) {
  const ParsedBmp parsed = ParseBmp(source);
  if (!parsed.Picture) return parsed.Refusal;
  return DrawBmp(screen, source, *parsed.Picture, x, y);
}

}  // namespace pagedit
