// A PNG is its signature, then chunks: a big-endian length, a type of four letters, the data
// and a CRC-32 of type and data, up to IEND.
#include "formats/png_orientation.h"

#include <algorithm>
#include <array>
#include <vector>

#include "formats/picture_header.h"

namespace pagedit {
namespace {

using ChunkType = std::array<std::uint8_t, 4>;
constexpr ChunkType ExifChunk{'e', 'X', 'I', 'f'}, SpoiltExifChunk{'e', 'X', 'I', 'x'},
    DataChunk{'I', 'D', 'A', 'T'}, EndChunk{'I', 'E', 'N', 'D'};
// Past this many chunks, a file is not read further.
constexpr int LongestChunkSearch = 1 << 20;
// An eXIf chunk's data is read in pieces of this size, and of a large one only the start is
// kept for the orientation: the first image directory stands near the start.
constexpr std::size_t ChunkPiece = std::size_t{1} << 16, LongestExifKept = std::size_t{1} << 20;

// The CRC-32 of PNG (and zlib), carried on over more bytes: start from 0xFFFFFFFF, end by
// inverting.
std::uint32_t CarryCrc(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

// A chunk's data, its checksum carried on over it, and its start kept when asked for.
bool ReadChunkData(ByteSource& source, std::uint32_t length, std::uint32_t& crc,
                   std::vector<std::uint8_t>* kept) {
  std::vector<std::uint8_t> piece(std::min<std::size_t>(length, ChunkPiece));
  for (std::uint32_t left = length; left > 0;) {
    const std::span<std::uint8_t> part =
        std::span(piece).first(std::min<std::size_t>(left, ChunkPiece));
    if (!source.Read(part)) return false;
    crc = CarryCrc(crc, part);
    if (kept)
      kept->insert(kept->end(), part.begin(),
                   part.begin() + static_cast<std::ptrdiff_t>(
                                      std::min(part.size(), LongestExifKept - kept->size())));
    left -= static_cast<std::uint32_t>(part.size());
  }
  return true;
}

// An eXIf chunk's data, after its type: the first one before the picture's data names the
// orientation; each is spoilt, its checksum made anew over the spoilt type and the same data.
// A chunk cut short before its checksum is no chunk a decoder takes, and is left as it is.
bool ReadExifChunk(CountingSource& source, std::uint64_t type_place, std::uint32_t length,
                   bool names_orientation, PictureExif& exif) {
  std::uint32_t crc = CarryCrc(0xFFFFFFFFu, SpoiltExifChunk);
  std::vector<std::uint8_t> tiff;
  if (!ReadChunkData(source, length, crc, names_orientation ? &tiff : nullptr)) return false;
  const std::uint64_t crc_place = source.Position();
  if (!source.Skip(4)) return false;
  if (names_orientation) exif.Orientation = TiffOrientation(tiff);
  crc = ~crc;
  exif.Spoilers.push_back({type_place + 3, SpoiltExifChunk[3]});
  for (int index = 0; index < 4; ++index)
    exif.Spoilers.push_back({crc_place + static_cast<std::uint64_t>(index),
                             static_cast<std::uint8_t>(crc >> 8 * (3 - index))});
  return true;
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
