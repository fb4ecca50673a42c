// The first bytes of PNG, JPEG, GIF and BMP pictures, as far as their sizes, made by the tests
// byte for byte: enough for the header reader, which is all that reads them; and the Exif
// segments that name a JPEG's orientation.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace pagedit {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

inline Bytes BigEndian32(std::uint32_t value) {
  return {std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8),
          std::uint8_t(value)};
}

inline Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
  return Joined({{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'},
                 BigEndian32(width),
                 BigEndian32(height),
                 {8, 6, 0, 0, 0}});
}

// Two segments before the frame: an APP0 and a comment, and fill bytes before the frame's marker.
inline Bytes JpegHeader(std::uint8_t frame_marker, std::uint16_t width, std::uint16_t height) {
  return Joined({{0xFF, 0xD8, 0xFF, 0xE0, 0, 6, 'J', 'F', 'I', 'F'},
                 {0xFF, 0xFE, 0, 5, 'a', 'b', 'c'},
                 {0xFF, 0xFF, 0xFF, frame_marker, 0, 11, 8, std::uint8_t(height >> 8),
                  std::uint8_t(height), std::uint8_t(width >> 8), std::uint8_t(width), 3}});
}

// A global colour table of 4 entries and a graphic control extension before the image, whose
// size is not the screen's.
inline Bytes GifHeader(std::uint16_t width, std::uint16_t height) {
  return Joined({{'G', 'I', 'F', '8', '9', 'a', 10, 0, 10, 0, 0x81, 0, 0},
                 Bytes(12, 7),
                 {0x21, 0xF9, 4, 1, 0, 0, 0, 0},
                 {0x2C, 0, 0, 0, 0, std::uint8_t(width), std::uint8_t(width >> 8),
                  std::uint8_t(height), std::uint8_t(height >> 8), 0}});
}

inline Bytes BmpHeader(std::int32_t width, std::int32_t height, std::uint16_t bit_count,
                       std::uint32_t compression) {
  Bytes bytes(54, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  auto put = [&](std::size_t at, std::uint32_t value, int count) {
    for (int index = 0; index < count; ++index)
      bytes[at + index] = std::uint8_t(value >> (8 * index));
  };
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, bit_count, 2);
  put(30, compression, 4);
  return bytes;
}

// The old form of the header: 12 bytes, 16-bit sizes.
inline Bytes CoreBmpHeader(std::uint16_t width, std::uint16_t height) {
  return Joined({{'B', 'M'},
                 Bytes(12, 0),
                 {12, 0, 0, 0, std::uint8_t(width), std::uint8_t(width >> 8), std::uint8_t(height),
                  std::uint8_t(height >> 8), 1, 0, 24, 0}});
}

// One entry of a TIFF image directory: tag, type, count and the first two bytes of the value.
struct TiffEntry {
  std::uint16_t Tag, Type;
  std::uint32_t Count;
  std::uint16_t Value;
};
constexpr std::uint16_t OrientationTag = 0x0112, TiffShort = 3, TiffLong = 4;

inline TiffEntry OrientationEntry(std::uint16_t orientation) {
  return {OrientationTag, TiffShort, 1, orientation};
}

// A TIFF structure in either byte order whose first directory stands at directory_offset
// (right after the header unless told) and holds the entries.
inline Bytes Tiff(bool big_endian, const std::vector<TiffEntry>& entries,
                  std::uint32_t directory_offset = 8) {
  Bytes bytes;
  auto put = [&](std::uint32_t value, int count) {
    for (int index = 0; index < count; ++index)
      bytes.push_back(std::uint8_t(value >> 8 * (big_endian ? count - 1 - index : index)));
  };
  bytes.push_back(big_endian ? 'M' : 'I');
  bytes.push_back(big_endian ? 'M' : 'I');
  put(42, 2);
  put(directory_offset, 4);
  put(static_cast<std::uint32_t>(entries.size()), 2);
  for (const TiffEntry& entry : entries) {
    put(entry.Tag, 2);
    put(entry.Type, 2);
    put(entry.Count, 4);
    put(entry.Value, 2);
    put(0, 2);
  }
  put(0, 4);  // no next directory
  return bytes;
}

// An APP1 segment of that identifier and body, its length counting the body.
inline Bytes App1Segment(const Bytes& identifier, const Bytes& body) {
  const std::size_t length = 2 + identifier.size() + body.size();
  return Joined({{0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length)}, identifier, body});
}

inline Bytes ExifSegment(const Bytes& tiff) {
  return App1Segment({'E', 'x', 'i', 'f', 0, 0}, tiff);
}

// A PNG chunk of that type and data, with its length and checksum.
inline Bytes PngChunk(std::string_view type, const Bytes& data) {
  const Bytes named = Joined({Bytes(type.begin(), type.end()), data});
  return Joined({BigEndian32(static_cast<std::uint32_t>(data.size())), named,
                 BigEndian32(static_cast<std::uint32_t>(
                     crc32(0, named.data(), static_cast<uInt>(named.size()))))});
}

// The PNG with the chunks put right after its header chunk (the signature and IHDR's 25 bytes).
inline Bytes WithChunks(const Bytes& png, const Bytes& chunks) {
  return Joined({Bytes(png.begin(), png.begin() + 33), chunks, Bytes(png.begin() + 33, png.end())});
}

// The JPEG with the segment put right after its start-of-image marker, where cameras put theirs.
inline Bytes WithSegment(const Bytes& jpeg, const Bytes& segment) {
  return Joined(
      {Bytes(jpeg.begin(), jpeg.begin() + 2), segment, Bytes(jpeg.begin() + 2, jpeg.end())});
}

}  // namespace pagedit
