// A PNG is its signature, then chunks: a big-endian length, a type of four letters, the data
// and a CRC-32 of type and data, up to IEND.
#include "formats/png_orientation.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pagedit {
namespace {

using ChunkType = std::array<std::uint8_t, 4>;
constexpr std::array<std::uint8_t, 8> PngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr ChunkType ExifChunk{'e', 'X', 'I', 'f'}, SpoiltExifChunk{'e', 'X', 'I', 'x'},
    DataChunk{'I', 'D', 'A', 'T'}, EndChunk{'I', 'E', 'N', 'D'};
// Past this many chunks, a file is not read further.
constexpr int LongestChunkSearch = 1 << 20;
// An eXIf chunk's data is read in pieces of this size, and of a large one only the start is
// kept for the orientation: the first image directory stands near the start.
constexpr std::size_t ChunkPiece = std::size_t{1} << 16, LongestExifKept = std::size_t{1} << 20;

std::uint32_t BigEndian(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (const std::uint8_t byte : bytes) value = value << 8 | byte;
  return value;
}

// The CRC-32 of PNG (and zlib), carried on over more bytes: start from 0xFFFFFFFF, end by
// inverting.
std::uint32_t CarryCrc(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

// An eXIf chunk's data, after its type: the first one before the picture's data names the
// orientation; each is spoilt, its checksum made anew over the spoilt type and the same data.
bool ReadExifChunk(CountingSource& source, std::uint64_t type_place, std::uint32_t length,
                   bool names_orientation, PictureExif& exif) {
  std::uint32_t crc = CarryCrc(0xFFFFFFFFu, SpoiltExifChunk);
  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> piece(std::min<std::size_t>(length, ChunkPiece));
  for (std::uint32_t left = length; left > 0;) {
    const std::span<std::uint8_t> part =
        std::span(piece).first(std::min<std::size_t>(left, ChunkPiece));
    if (!source.Read(part)) return false;
    crc = CarryCrc(crc, part);
    if (names_orientation)
      data.insert(data.end(), part.begin(),
                  part.begin() + static_cast<std::ptrdiff_t>(
                                     std::min(part.size(), LongestExifKept - data.size())));
    left -= static_cast<std::uint32_t>(part.size());
  }
  if (names_orientation) exif.Orientation = TiffOrientation(data);
  crc = ~crc;
  exif.Spoilers.push_back({type_place + 3, SpoiltExifChunk[3]});
  const std::uint64_t crc_place = source.Position();
  for (int index = 0; index < 4; ++index)
    exif.Spoilers.push_back({crc_place + static_cast<std::uint64_t>(index),
                             static_cast<std::uint8_t>(crc >> 8 * (3 - index))});
  return source.Skip(4);
}

}  // namespace

PictureExif ReadPngExif(ByteSource& png) {
  CountingSource source(png);
  PictureExif exif;
  std::array<std::uint8_t, PngSignature.size()> signature{};
  if (!source.Read(signature) || signature != PngSignature) return exif;
  bool data_seen = false, exif_seen = false;
  for (int chunk = 0; chunk < LongestChunkSearch; ++chunk) {
    std::array<std::uint8_t, 8> head{};
    if (!source.Read(head)) break;
    const std::uint32_t length = BigEndian(std::span(head).first(4));
    const ChunkType type{head[4], head[5], head[6], head[7]};
    if (type == EndChunk) break;
    data_seen = data_seen || type == DataChunk;
    if (type != ExifChunk) {
      if (!source.Skip(std::uint64_t{length} + 4)) break;
      continue;
    }
    const bool names_orientation = !data_seen && !exif_seen;
    exif_seen = true;
    if (!ReadExifChunk(source, source.Position() - 4, length, names_orientation, exif)) break;
  }
  return exif;
}

}  // namespace pagedit
