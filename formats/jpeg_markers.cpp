/*
 * Consumes the source in file order: a size is read only after a marker that does not stand alone,
 * or the next marker would be taken for a length.
 */
#include "formats/jpeg_markers.h"

#include <array>

namespace pagedit {

bool IsStartOfFrame(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool StandsAlone(std::uint8_t marker) {
  return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

std::optional<std::uint8_t> ReadMarker(ByteSource& source) {
  std::array<std::uint8_t, 1> byte{};
  if (!source.Read(byte) || byte[0] != 0xFF) return std::nullopt;
  do {
    if (!source.Read(byte)) return std::nullopt;
  } while (byte[0] == 0xFF);
  return byte[0];
}

std::optional<std::uint32_t> ReadSegmentSize(ByteSource& source) {
  std::array<std::uint8_t, 2> length{};
  // A length of 2 is an empty body and gives 0; anything less would wrap to a huge size.
  if (!source.Read(length) || BigEndian(length) < 2) return std::nullopt;
  return BigEndian(length) - 2;
}

}  // namespace pagedit
