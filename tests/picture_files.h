// The first bytes of PNG, JPEG, GIF and BMP pictures, as far as their sizes, made by the tests
// byte for byte: enough for the header reader, which is all that reads them.
#pragma once

#include <cstdint>
#include <initializer_list>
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

}  // namespace pagedit
