/*
 * Turns a picture file into upright rows of RGBA and draws them on the screen. Opening runs in a
 * fixed order: the header is read and its sides checked, the decoder is called, and only then is
 * the Exif orientation read and wrapped around the decoded picture. Each upright row is fetched on
 * demand as one stored row or column, reversed where the orientation asks for it. Drawing pulls
 * these rows in order through one mapping, which carries colour error from each row into the next.
 */
#include "formats/decoded_picture.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "formats/byte_source.h"
#include "formats/jpeg_orientation.h"
#include "formats/picture_mapping.h"
#include "formats/png_orientation.h"

namespace pagedit {

namespace {

constexpr std::size_t BytesPerPixel = 4;

// How each orientation's upright rows are read from the stored picture.
struct Turn {
  bool Columns, LastLineFirst, Reversed;
};
// The index is the orientation itself. For 6, a stored picture 4 wide and 3 high stands 3 wide and
// 4 high, and its first upright row is stored column 0 read from the bottom up.
constexpr std::array<Turn, LastOrientation + 1> Turns{{
    {false, false, false},  // no orientation named: as stored
    {false, false, false},  // 1 upright
    {false, false, true},   // 2 mirrored left to right
    {false, true, true},    // 3 turned half round
    {false, true, false},   // 4 mirrored top to bottom
    {true, false, false},   // 5 mirrored along the diagonal from the top-left corner
    {true, false, true},    // 6 turned a quarter clockwise to stand upright
    {true, true, true},     // 7 mirrored along the other diagonal
    {true, true, false},    // 8 turned a quarter anticlockwise to stand upright
}};

// Swaps whole pixels from both ends inwards, keeping the byte order inside each; right is one past
// the pixel to swap. With 5 pixels it swaps 0 with 4 and 1 with 3, then stops at the middle one.
void ReversePixels(std::span<std::uint8_t> rgba) {
  const std::size_t count = rgba.size() / BytesPerPixel;
  for (std::size_t left = 0, right = count; left + 1 < right; ++left, --right)
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(BytesPerPixel * left),
                     rgba.begin() + static_cast<std::ptrdiff_t>(BytesPerPixel * (left + 1)),
                     rgba.begin() + static_cast<std::ptrdiff_t>(BytesPerPixel * (right - 1)));
}

}  // namespace

bool MemoryPicture::ReadStoredRow(int row, std::span<std::uint8_t> rgba) {
  const std::size_t row_size = BytesPerPixel * static_cast<std::size_t>(width_);
  // The division counts the rows held whole: at 10 pixels wide a row takes 40 bytes, so 100 bytes
  // give rows 0 and 1 and refuse row 2.
  if (row < 0 || row >= height_ || rgba.size() < row_size ||
      rgba_.size() / row_size <= static_cast<std::size_t>(row))
    return false;
  std::memcpy(rgba.data(), rgba_.data() + row_size * static_cast<std::size_t>(row), row_size);
  return true;
}

bool MemoryPicture::ReadStoredColumn(int column, std::span<std::uint8_t> rgba) {
  const std::size_t row_size = BytesPerPixel * static_cast<std::size_t>(width_);
  // A column crosses every row, so all of them must be held whole, where a single row needs only
  // the data up to its own end.
  if (column < 0 || column >= width_ || rgba.size() < BytesPerPixel * std::size_t(height_) ||
      rgba_.size() / row_size < static_cast<std::size_t>(height_))
    return false;
  for (std::size_t row = 0; row < static_cast<std::size_t>(height_); ++row)
    std::memcpy(rgba.data() + BytesPerPixel * row,
                rgba_.data() + row_size * row + BytesPerPixel * static_cast<std::size_t>(column),
                BytesPerPixel);
  return true;
}

UprightPictureRows::UprightPictureRows(std::unique_ptr<StoredPicture> stored, int orientation)
    : stored_(std::move(stored)) {
  const Turn turn = orientation >= UprightOrientation && orientation <= LastOrientation
                        ? Turns[orientation]
                        : Turns[0];
  columns_ = turn.Columns;
  last_line_first_ = turn.LastLineFirst;
  reversed_ = turn.Reversed;
}

int UprightPictureRows::Width() const { return columns_ ? stored_->Height() : stored_->Width(); }

int UprightPictureRows::Height() const { return columns_ ? stored_->Width() : stored_->Height(); }

bool UprightPictureRows::ReadRow(std::span<std::uint8_t> rgba) {
  // A negative width is raised to 0 first, as converting it to an unsigned size would give a huge
  // number.
  const std::size_t row_size = BytesPerPixel * static_cast<std::size_t>(std::max(Width(), 0));
  if (next_row_ >= Height() || rgba.size() < row_size) return false;
  const int line = last_line_first_ ? Height() - 1 - next_row_ : next_row_;
  // Counted before the read, so a line that fails is passed over and a further call goes on to the
  // next one.
  ++next_row_;
  const std::span<std::uint8_t> row = rgba.first(row_size);
  if (!(columns_ ? stored_->ReadStoredColumn(line, row) : stored_->ReadStoredRow(line, row)))
    return false;
  if (reversed_) ReversePixels(row);
  return true;
}

MemoryPictureRows::MemoryPictureRows(int width, int height, std::vector<std::uint8_t> rgba)
    : UprightPictureRows(std::make_unique<MemoryPicture>(width, height, std::move(rgba)),
                         UprightOrientation) {}

bool TakenBySixteenColourReader(const PictureHeader& header) {
  return header.Kind == PictureKind::Bmp && header.BitCount == 4 && !header.Compressed;
}

bool DecodedPictureFits(std::int64_t width, std::int64_t height) {
  // Must come before the conversion to unsigned, which would turn a negative side into a large
  // positive one.
  if (width <= 0 || height <= 0) return false;
  const auto across = static_cast<std::uint64_t>(width), down = static_cast<std::uint64_t>(height);
  // With both sides bounded first, the product is at most 2^28 and cannot overflow. 16384 x 1024
  // is exactly the largest area and passes; 16384 x 1025 does not.
  return across <= LongestDecodedSide && down <= LongestDecodedSide &&
         across * down <= LargestDecodedPicture;
}

namespace {

// The header of a file a decoder may be given, or why it may not be.
struct CheckedPicture {
  std::optional<PictureHeader> Header;
  PictureFault Fault = PictureFault::NotAPicture;
};

CheckedPicture CheckPicture(const std::string& host_name) {
  FileSource source(host_name);
  if (!source.Opened()) return {std::nullopt, PictureFault::Missing};
  std::optional<PictureHeader> header = ReadPictureHeader(source);
  if (!header) return {std::nullopt, PictureFault::NotAPicture};
  // Turned upright, a picture has the sides it is stored with, swapped at most.
  if (!DecodedPictureFits(header->Width, header->Height))
    return {std::nullopt, PictureFault::TooLarge};
  return {header};
}

PictureExif ExifOf(const std::string& host_name, PictureKind kind) {
  // Opened afresh, because the Exif readers expect the file from its first byte and the header's
  // reader has already moved past it.
  FileSource source(host_name);
  if (kind == PictureKind::Jpeg) return ReadJpegExif(source);
  if (kind == PictureKind::Png) return ReadPngExif(source);
  return {};
}

}  // namespace

std::optional<PictureFault> CheckDecodedPicture(const std::string& host_name) {
  const CheckedPicture checked = CheckPicture(host_name);
  if (checked.Header) return std::nullopt;
  return checked.Fault;
}

PictureExif ReadStoredExif(const std::string& host_name) {
  // The sides are not checked here, so a picture too large to decode still gives its Exif data.
  FileSource source(host_name);
  const std::optional<PictureHeader> header = ReadPictureHeader(source);
  return header ? ExifOf(host_name, header->Kind) : PictureExif{};
}

OpenedPicture OpenDecodedPicture(PictureDecoder& decoder, const std::string& host_name) {
  const CheckedPicture checked = CheckPicture(host_name);
  if (!checked.Header) return {nullptr, checked.Fault};
  std::unique_ptr<StoredPicture> stored = decoder.Decode(host_name, checked.Header->Kind);
  // The decoder's own sides are held to the bounds as well, since they, not the header's, size the
  // buffers when the rows are drawn.
  if (!stored || !DecodedPictureFits(stored->Width(), stored->Height()))
    return {nullptr, PictureFault::NotAPicture};
  return {std::make_unique<UprightPictureRows>(std::move(stored),
                                               ExifOf(host_name, checked.Header->Kind).Orientation),
          PictureFault::NotAPicture};
}

bool DrawMappedPicture(Surface& screen, PictureRows& rows, int x, int y) {
  const int width = rows.Width();
  if (width <= 0) return true;
  PaletteMapping mapping(screen.ShownColours(), width);
  std::vector<std::uint8_t> rgba(std::size_t{4} * static_cast<std::size_t>(width));
  std::vector<std::uint8_t> colours(static_cast<std::size_t>(width));
  // For x = -10 and a width of 100 the first column is 10. The end is never below the first
  // column, so a picture wholly off either side gives an empty range.
  const int first_column = std::clamp(-x, 0, width),
            end_column = std::clamp(ScreenWidth - x, first_column, width);
  const int end_row = std::min(rows.Height(), ScreenHeight - y);
  for (int row = 0; row < end_row; ++row) {
    if (!rows.ReadRow(rgba)) return false;
    mapping.MapRow(rgba, colours);
    // Rows above the screen are skipped only after being read and mapped: rows come strictly in
    // order, and the error they leave affects the colours of those below.
    if (y + row < 0) continue;
    for (int column = first_column; column < end_column; ++column)
      if (colours[column] != TransparentPixel)
        screen.putpixel(x + column, y + row, colours[column]);
  }
  return true;
}

}  // namespace pagedit
