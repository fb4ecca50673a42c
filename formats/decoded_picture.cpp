#include "formats/decoded_picture.h"

#include <algorithm>
#include <cstring>

#include "formats/byte_source.h"
#include "formats/picture_mapping.h"

namespace pagedit {

bool MemoryPictureRows::ReadRow(std::span<std::uint8_t> rgba) {
  const std::size_t row_size = std::size_t{4} * static_cast<std::size_t>(width_);
  const std::size_t end = row_size * (static_cast<std::size_t>(next_row_) + 1);
  if (next_row_ >= height_ || rgba.size() < row_size || rgba_.size() < end) return false;
  std::memcpy(rgba.data(), rgba_.data() + row_size * static_cast<std::size_t>(next_row_++),
              row_size);
  return true;
}

bool TakenBySixteenColourReader(const PictureHeader& header) {
  return header.Kind == PictureKind::Bmp && header.BitCount == 4 && !header.Compressed;
}

std::optional<PictureFault> CheckDecodedPicture(const std::string& host_name) {
  FileSource source(host_name);
  if (!source.Opened()) return PictureFault::Missing;
  const std::optional<PictureHeader> header = ReadPictureHeader(source);
  if (!header) return PictureFault::NotAPicture;
  if (std::uint64_t{header->Width} * header->Height > LargestDecodedPicture)
    return PictureFault::TooLarge;
  return std::nullopt;
}

OpenedPicture OpenDecodedPicture(PictureDecoder& decoder, const std::string& host_name) {
  if (const std::optional<PictureFault> fault = CheckDecodedPicture(host_name))
    return {nullptr, *fault};
  std::unique_ptr<PictureRows> rows = decoder.Decode(host_name);
  if (!rows || rows->Width() <= 0 || rows->Height() <= 0 ||
      std::uint64_t(rows->Width()) * std::uint64_t(rows->Height()) > LargestDecodedPicture)
    return {nullptr, PictureFault::NotAPicture};
  return {std::move(rows), PictureFault::NotAPicture};
}

bool DrawMappedPicture(Surface& screen, PictureRows& rows, int x, int y) {
  const int width = rows.Width();
  if (width <= 0) return true;
  PaletteMapping mapping(screen.ShownColours(), width);
  std::vector<std::uint8_t> rgba(std::size_t{4} * static_cast<std::size_t>(width));
  std::vector<std::uint8_t> colours(static_cast<std::size_t>(width));
  const int first_column = std::clamp(-x, 0, width),
            end_column = std::clamp(ScreenWidth - x, first_column, width);
  const int end_row = std::min(rows.Height(), ScreenHeight - y);
  for (int row = 0; row < end_row; ++row) {
    if (!rows.ReadRow(rgba)) return false;
    mapping.MapRow(rgba, colours);
    if (y + row < 0) continue;
    for (int column = first_column; column < end_column; ++column)
      if (colours[column] != TransparentPixel)
        screen.putpixel(x + column, y + row, colours[column]);
  }
  return true;
}

}  // namespace pagedit
