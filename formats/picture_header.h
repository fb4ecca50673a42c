// What kind of picture a file holds and how many pixels it has, from its first bytes alone: a
// picture is measured before any decoder takes it whole into memory.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "formats/byte_source.h"

namespace pagedit {

enum class PictureKind { Png, Jpeg, Gif, Bmp };

// The eight bytes every PNG starts with.
constexpr std::array<std::uint8_t, 8> PngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct PictureHeader {
  PictureKind Kind = PictureKind::Png;
  std::uint32_t Width = 0, Height = 0;
  // A BMP's bits per pixel and whether it is compressed: the 16-colour reader takes those of 4
  // bits, uncompressed.
  std::uint16_t BitCount = 0;
  bool Compressed = false;
};

// Nothing when the bytes are none of the four kinds, or end before they tell the size.
std::optional<PictureHeader> ReadPictureHeader(ByteSource& source);

}  // namespace pagedit
