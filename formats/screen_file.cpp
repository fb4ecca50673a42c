// Saving scans 482 rows of 642 positions, one beyond each edge of the screen, with one run
// kept open across the row ends; every run closed in a colour other than the background
// number becomes a record (colour, end x, row y, start x), in the order the scan closes them.
// Loading draws each record as a line, which is the row span between its two x. A white marker
// at x = 0 beside the row just done walks down the left edge in both directions.
#include "formats/screen_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <span>

#include "host/host_files.h"

namespace pagedit {
namespace {

constexpr int ScanWidth = ScreenWidth + 2;  // x = -1 .. 640
constexpr int MarkerColour = 15;
constexpr std::size_t NumberSize = 2, RecordSize = 8;
// Far more records than a scan can close (one per position at most); a longer file is not a
// page and is refused before a record is drawn.
constexpr std::size_t LongestScreenFile = NumberSize + RecordSize * (std::size_t{1} << 21);

using ScanRow = std::array<std::uint8_t, ScanWidth>;

struct OpenRun {
  int Colour = 0, StartX = 0;
};

void PutNumber(std::uint8_t* bytes, int number) {
  const auto value = static_cast<std::uint16_t>(number);
  bytes[0] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

int Number(const std::uint8_t* bytes) {
  return static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
}

void WriteNumber(ReplacementFile& file, int number) {
  PutNumber(ReserveBytes(file, NumberSize), number);
}

void WriteRecord(ReplacementFile& file, int colour, int end_x, int y, int start_x) {
  std::uint8_t* bytes = ReserveBytes(file, RecordSize);
  PutNumber(bytes, colour);
  PutNumber(bytes + 2, end_x);
  PutNumber(bytes + 4, y);
  PutNumber(bytes + 6, start_x);
}

// The leftmost column becomes colour 0 before the scan.
void ClearLeftColumn(Surface& screen) {
  screen.setwritemode(COPY_PUT);
  screen.setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  screen.setcolor(0);
  screen.line(0, 0, 0, ScreenHeight);
}

// Row y from x = -1 to 640 as getpixel gives it; the part on the screen is copied whole.
void ReadScanRow(const Surface& screen, int y, ScanRow& row) {
  if (y < 0 || y >= ScreenHeight) {
    for (int x = -1; x <= ScreenWidth; ++x)
      row[x + 1] = static_cast<std::uint8_t>(screen.getpixel(x, y));
    return;
  }
  row.front() = static_cast<std::uint8_t>(screen.getpixel(-1, y));
  std::memcpy(row.data() + 1, screen.Row(y), ScreenWidth);
  row.back() = static_cast<std::uint8_t>(screen.getpixel(ScreenWidth, y));
}

// Which of the eight bytes, in memory order, is the first one not 0.
int FirstByteSet(std::uint64_t eight) {
  if constexpr (std::endian::native == std::endian::little) return std::countr_zero(eight) / 8;
  return std::countl_zero(eight) / 8;
}

// The first index from start whose colour differs from colour, or ScanWidth; eight at a time
// while eight remain, since runs are mostly long.
int NextChange(const ScanRow& row, int start, int colour) {
  const std::uint64_t same = 0x0101010101010101u * static_cast<std::uint8_t>(colour);
  int index = start;
  for (; index + 8 <= ScanWidth; index += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, row.data() + index, 8);
    if (const std::uint64_t differing = eight ^ same) return index + FirstByteSet(differing);
  }
  while (index < ScanWidth && row[index] == colour) ++index;
  return index;
}

// The run rule: a colour change closes the open run at the position before it and opens a new
// one; a closed run of the background number leaves no record.
void ScanPositions(ReplacementFile& file, const ScanRow& row, int y, int background, OpenRun& run) {
  for (int index = NextChange(row, 0, run.Colour); index < ScanWidth;
       index = NextChange(row, index, run.Colour)) {
    const int x = index - 1;
    if (run.Colour != background) WriteRecord(file, run.Colour, x - 1, y, run.StartX);
    run = {row[index], x};
  }
}

void ScanScreen(Surface& screen, ReplacementFile& file, int background) {
  ScanRow row;
  // The first position opens the first run; the run open after the last one is not written.
  OpenRun run{screen.getpixel(-1, -1), -1};
  for (int y = -1; y <= ScreenHeight; ++y) {
    screen.putpixel(0, y - 1, MarkerColour);
    ReadScanRow(screen, y, row);
    ScanPositions(file, row, y, background, run);
    screen.putpixel(0, y - 1, background);
  }
}

// Records are read this many at a time (256 KB, less than the page they are drawn on): a small
// file in one piece, a long one in pieces.
constexpr std::uint64_t RecordsPerPiece = 32768;

bool IsScreenFileLength(std::uint64_t length) {
  return length >= NumberSize && length <= LongestScreenFile &&
         (length - NumberSize) % RecordSize == 0;
}

// setcolor only when the colour differs from the record before, as the files were drawn; the
// colour of the last record is given back for the next piece.
std::optional<int> DrawRecords(Surface& screen, std::span<const std::uint8_t> records,
                               std::optional<int> previous_colour) {
  const int background = screen.getbkcolor();
  // No row of a screen file: the first record puts its marker's background down.
  int marked_row = std::numeric_limits<int>::min();
  for (std::size_t offset = 0; offset < records.size(); offset += RecordSize) {
    const std::uint8_t* record = records.data() + offset;
    const int colour = Number(record), end_x = Number(record + 2), y = Number(record + 4),
              start_x = Number(record + 6);
    if (previous_colour != colour) screen.setcolor(colour);
    previous_colour = colour;
    // The record's line, in COPY_PUT, solid and of normal width, is the span between its x.
    // The marker that shows where the loader is stands at the left edge of the row above the
    // run and is taken off again before the next record; the run never reaches that row and
    // nothing is shown in between, so what it leaves is the background there. A record on the
    // same row as the one before finds that background already down.
    screen.FillRowSpan(end_x, start_x, y, colour);
    if (y == marked_row) continue;
    screen.putpixel(0, y - 1, background);
    marked_row = y;
  }
  return previous_colour;
}

bool DrawRecordPieces(Surface& screen, ByteSource& source, const ScreenFileHeader& header) {
  screen.setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  screen.setwritemode(COPY_PUT);
  screen.setbkcolor(header.Background);
  // At most one piece, so the sizes below fit a size_t on any target.
  const auto piece_records =
      static_cast<std::size_t>(std::min(header.RecordCount, RecordsPerPiece));
  const auto piece = std::unique_ptr<std::uint8_t[]>(new std::uint8_t[piece_records * RecordSize]);
  std::optional<int> previous_colour;
  for (std::uint64_t left = header.RecordCount; left > 0;) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(left, piece_records));
    const std::span<std::uint8_t> records(piece.get(), count * RecordSize);
    if (!source.Read(records)) return false;
    previous_colour = DrawRecords(screen, records, previous_colour);
    left -= count;
  }
  return true;
}

}  // namespace

void WriteScreen(Surface& screen, ReplacementFile& file) {
  ClearLeftColumn(screen);
  const int background = screen.getbkcolor();
  WriteNumber(file, background);
  ScanScreen(screen, file, background);
}

bool SaveScreen(Surface& screen, std::string_view name) {
  ReplacementFile file;
  BeginReplacement(file, name);
  WriteScreen(screen, file);
  return FinishReplacement(file);
}

std::optional<ScreenFileHeader> ParseScreenFile(ByteSource& source) {
  std::array<std::uint8_t, NumberSize> background{};
  if (!IsScreenFileLength(source.Size()) || !source.Read(background)) return std::nullopt;
  return ScreenFileHeader{Number(background.data()), (source.Size() - NumberSize) / RecordSize};
}

// A file of one piece is read whole before anything is drawn, but after its background number
// is set, which is put back. A longer one that failed after its first piece would leave part of
// itself over the page, so the page is kept to put back.
bool DrawScreenFile(Surface& screen, ByteSource& source, const ScreenFileHeader& header) {
  std::optional<Surface> page_before;
  if (header.RecordCount > RecordsPerPiece) page_before = screen;
  const int background_before = screen.getbkcolor();
  if (DrawRecordPieces(screen, source, header)) return true;
  if (page_before)
    screen = std::move(*page_before);
  else
    screen.setbkcolor(background_before);
  return false;
}

bool LoadScreen(Surface& screen, ByteSource& source) {
  const std::optional<ScreenFileHeader> header = ParseScreenFile(source);
  return header && DrawScreenFile(screen, source, *header);
}

// A file that cannot be opened is a source of no bytes, too short for the background number.
bool LoadScreen(Surface& screen, std::string_view name) {
  FileSource source(name);
  return LoadScreen(screen, source);
}

}  // namespace pagedit
