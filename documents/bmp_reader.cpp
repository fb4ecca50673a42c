#include "documents/bmp_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/host_files.h"

namespace pagedit {
namespace {

constexpr std::size_t HeaderSize = 54;
constexpr std::size_t PaletteSize = 16 * 4;
constexpr std::size_t RowsOffset = HeaderSize + PaletteSize;
constexpr std::int64_t LongestRowLength = 32767;  // the row length is a 16-bit number

// Code page 437 bytes. A literal is split where a hex escape would swallow the next letter.
constexpr std::string_view MissingFileStart = "A(z) ";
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

struct ClosedOnReturn {
  int Descriptor;
  ~ClosedOnReturn() { close(Descriptor); }
};

std::optional<std::string> HeaderRefusal(const Surface& screen, const BitmapHeader& header) {
  if (header.Type != 19778 || header.Reserved1 != 0 || header.Reserved2 != 0 || header.Planes != 1)
    return std::string(NotWindowsBitmap);
  if (header.Compression != 0) return std::string(CompressedBitmap);
  if (header.BitCount == 1 || header.BitCount == 8 || header.BitCount == 24)
    return std::to_string(header.BitCount) + std::string(DepthNotShown);
  if (header.BitCount != 4) return std::string(NotWindowsBitmap);
  if (screen.getmaxcolor() < 15) return std::string(TooFewColours);
  return std::nullopt;
}

std::int64_t RowLength(std::int32_t width) { return (std::int64_t{width} * 4 + 31) / 32 * 4; }

// The highest all-zero entry, reserved byte included; 16 when none, which no nibble equals.
int TransparentIndex(const std::uint8_t* palette) {
  int transparent = 16;
  for (int index = 0; index < 16; ++index) {
    const std::uint8_t* entry = palette + 4 * index;
    if ((entry[0] | entry[1] | entry[2] | entry[3]) == 0) transparent = index;
  }
  return transparent;
}

void ApplyPalette(Surface& screen, const std::uint8_t* palette) {
  for (int index = 0; index < 16; ++index) {
    const std::uint8_t* entry = palette + 4 * index;  // blue, green, red, reserved
    screen.setrgbpalette(index, entry[2] / 4, entry[1] / 4, entry[0] / 4);
    screen.setpalette(index, index);
  }
}

// Rows come bottom first. Positions are 16-bit numbers, as the picture's point is, and wrap
// like them; the surface drops whatever falls off the screen. Padding nibbles are drawn too.
void DrawRows(Surface& screen, const std::uint8_t* rows, std::size_t row_count,
              std::size_t row_length, int transparent, std::int16_t x, std::int16_t y) {
  for (std::size_t row = 0; row < row_count; ++row) {
    const auto screen_row = static_cast<std::int16_t>(std::int64_t{y} + std::int64_t(row_count - row));
    const std::uint8_t* bytes = rows + row * row_length;
    std::int16_t column = x;
    for (std::size_t index = 0; index < row_length; ++index) {
      for (const int nibble : {bytes[index] >> 4, bytes[index] & 15}) {
        if (nibble != transparent) screen.putpixel(column, screen_row, nibble);
        column = static_cast<std::int16_t>(column + 1);
      }
    }
  }
}

}  // namespace

std::string MissingFileMessage(std::string_view name) {
  return std::string(MissingFileStart) + std::string(name) + std::string(MissingFileEnd);
}

// Everything is read and checked before the palette or a pixel is touched: a file that is
// refused changes nothing. A short file or an impossible width is refused like
// any other bad file rather than ending the program.
std::optional<std::string> DrawBmpFileOrRefuse(Surface& screen, std::string_view name, std::int16_t x, std::int16_t y) {
  const int descriptor = OpenForReading(name);
  if (descriptor < 0) return MissingFileMessage(name);
  const ClosedOnReturn closer{descriptor};
  std::vector<std::uint8_t> bytes;
  if (!ReadMore(descriptor, bytes, HeaderSize)) return std::string(TruncatedBitmap);
  const BitmapHeader header = ParseHeader(bytes.data());
  if (std::optional<std::string> refusal = HeaderRefusal(screen, header)) return refusal;
  const std::int64_t row_length = RowLength(header.Width);
  if (header.Width <= 0 || row_length > LongestRowLength) return std::string(BadSizeBitmap);
  const std::int64_t row_count = header.Height > 0 ? header.Height : 0;
  const std::uint64_t rest = PaletteSize + static_cast<std::uint64_t>(row_count * row_length);
  // A header promising more than the file holds is refused before anything more is read.
  const std::optional<std::uint64_t> file_size = SizeOfOpenFile(descriptor);
  if ((file_size && *file_size < HeaderSize + rest) || !ReadMore(descriptor, bytes, rest))
    return std::string(TruncatedBitmap);
  const std::uint8_t* palette = bytes.data() + HeaderSize;
  ApplyPalette(screen, palette);
  DrawRows(screen, bytes.data() + RowsOffset, static_cast<std::size_t>(row_count),
           static_cast<std::size_t>(row_length), TransparentIndex(palette), x, y);
  return std::nullopt;
}

bool DrawBmpFile(Surface& screen, std::string_view name, std::int16_t x, std::int16_t y) {
  const std::optional<std::string> refusal = DrawBmpFileOrRefuse(screen, name, x, y);
  if (refusal) screen.outtext(*refusal);
  return !refusal;
}

}  // namespace pagedit
