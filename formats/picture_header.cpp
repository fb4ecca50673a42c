// Each kind names its size in its own place: PNG in its first chunk, GIF in the descriptor of
// its first image (the one a decoder gives), JPEG in its start-of-frame segment, BMP in its
// information header. All are read through the source a few bytes at a time.
#include "formats/picture_header.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string_view>

#include "formats/jpeg_markers.h"

namespace pagedit {
namespace {

template <std::size_t Count>
std::optional<std::array<std::uint8_t, Count>> ReadBytes(ByteSource& source) {
  std::array<std::uint8_t, Count> bytes{};
  if (!source.Read(bytes)) return std::nullopt;
  return bytes;
}

std::optional<PictureHeader> Measured(PictureKind kind, std::uint32_t width, std::uint32_t height) {
  return PictureHeader{kind, width, height};
}

// After the signature: the IHDR chunk's length and type, then width and height.
std::optional<PictureHeader> ReadPng(ByteSource& source) {
  const auto chunk = ReadBytes<16>(source);
  if (!chunk || BigEndian(std::span(*chunk).subspan(4, 4)) !=
                    BigEndian(std::array<std::uint8_t, 4>{'I', 'H', 'D', 'R'}))
    return std::nullopt;
  return Measured(PictureKind::Png, BigEndian(std::span(*chunk).subspan(8, 4)),
                  BigEndian(std::span(*chunk).subspan(12, 4)));
}

// Skips a run of data sub-blocks, each led by its length, up to the empty one.
bool SkipSubBlocks(ByteSource& source) {
  for (;;) {
    const auto length = ReadBytes<1>(source);
    if (!length) return false;
    if ((*length)[0] == 0) return true;
    if (!source.Skip((*length)[0])) return false;
  }
}

std::uint64_t ColourTableSize(std::uint8_t flags) {
  return flags & 0x80 ? 3u << ((flags & 7) + 1) : 0;
}

// After "GIF87a" or "GIF89a": the screen descriptor and its colour table, then extensions up to
// the first image descriptor.
std::optional<PictureHeader> ReadGif(ByteSource& source) {
  const auto screen = ReadBytes<7>(source);
  if (!screen || !source.Skip(ColourTableSize((*screen)[4]))) return std::nullopt;
  for (;;) {
    const auto introducer = ReadBytes<1>(source);
    if (!introducer) return std::nullopt;
    if ((*introducer)[0] == 0x2C) {
      const auto image = ReadBytes<9>(source);
      if (!image) return std::nullopt;
      return Measured(PictureKind::Gif, LittleEndian(std::span(*image).subspan(4, 2)),
                      LittleEndian(std::span(*image).subspan(6, 2)));
    }
    if ((*introducer)[0] != 0x21 || !source.Skip(1) || !SkipSubBlocks(source)) return std::nullopt;
  }
}

// After the start-of-image marker: segments, each a marker and a length that counts itself,
// up to a start of frame, which holds the precision, the height and the width.
std::optional<PictureHeader> ReadJpeg(ByteSource& source) {
  for (int segment = 0; segment < LongestMarkerSearch; ++segment) {
    const std::optional<std::uint8_t> marker = ReadMarker(source);
    if (!marker) return std::nullopt;
    if (StandsAlone(*marker)) continue;
    const std::optional<std::uint32_t> size = ReadSegmentSize(source);
    if (!size) return std::nullopt;
    if (IsStartOfFrame(*marker)) {
      const auto frame = ReadBytes<5>(source);
      if (!frame) return std::nullopt;
      return Measured(PictureKind::Jpeg, BigEndian(std::span(*frame).subspan(3, 2)),
                      BigEndian(std::span(*frame).subspan(1, 2)));
    }
    if (!source.Skip(*size)) return std::nullopt;
  }
  return std::nullopt;
}

// After "BM" and the rest of the file header: the information header, whose size tells the
// old form (16-bit sizes) from the newer ones; a negative height is a picture stored top row first.
std::optional<PictureHeader> ReadBmp(ByteSource& source) {
  const auto header = ReadBytes<24>(source);
  if (!header) return std::nullopt;
  const std::span<const std::uint8_t> bytes(*header);
  const std::uint32_t header_size = LittleEndian(bytes.subspan(12, 4));
  if (header_size == 12)
    return PictureHeader{PictureKind::Bmp, LittleEndian(bytes.subspan(16, 2)),
                         LittleEndian(bytes.subspan(18, 2)),
                         static_cast<std::uint16_t>(LittleEndian(bytes.subspan(22, 2))), false};
  const auto rest = ReadBytes<8>(source);
  if (header_size < 40 || !rest) return std::nullopt;
  const auto width = static_cast<std::int32_t>(LittleEndian(bytes.subspan(16, 4)));
  const auto height = static_cast<std::int32_t>(LittleEndian(bytes.subspan(20, 4)));
  return PictureHeader{PictureKind::Bmp, static_cast<std::uint32_t>(std::abs(std::int64_t{width})),
                       static_cast<std::uint32_t>(std::abs(std::int64_t{height})),
                       static_cast<std::uint16_t>(LittleEndian(std::span(*rest).subspan(2, 2))),
                       LittleEndian(std::span(*rest).subspan(4, 4)) != 0};
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(ByteSource& source) {
  const auto start = ReadBytes<2>(source);
  if (!start) return std::nullopt;
  const std::uint8_t first = (*start)[0], second = (*start)[1];
  if (first == 'B' && second == 'M') return ReadBmp(source);
  if (first == 0xFF && second == 0xD8) return ReadJpeg(source);
  const auto rest = ReadBytes<4>(source);
  if (!rest) return std::nullopt;
  const std::array<std::uint8_t, 6> six{first,      second,     (*rest)[0],
                                        (*rest)[1], (*rest)[2], (*rest)[3]};
  if (std::equal(six.begin(), six.end(), PngSignature.begin())) {
    if (!source.Skip(PngSignature.size() - six.size())) return std::nullopt;
    return ReadPng(source);
  }
  constexpr std::string_view Gif87 = "GIF87a", Gif89 = "GIF89a";
  const std::string_view six_letters(reinterpret_cast<const char*>(six.data()), six.size());
  if (six_letters == Gif87 || six_letters == Gif89) return ReadGif(source);
  return std::nullopt;
}

}  // namespace pagedit
