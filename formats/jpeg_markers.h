// The markers that divide a JPEG file into segments, read by every reader that walks them: each
// segment is a marker and, unless the marker stands alone, a length that counts itself.
#pragma once

#include <cstdint>
#include <optional>

#include "formats/byte_source.h"

namespace pagedit {

// Past this many segments, a file that has not given what is looked for is not read further.
constexpr int LongestMarkerSearch = 1 << 16;

// The start-of-frame markers C0..CF, less DHT (C4), JPG (C8) and DAC (CC).
bool IsStartOfFrame(std::uint8_t marker);
// The markers that stand alone, with no length after them.
bool StandsAlone(std::uint8_t marker);
// A marker: 0xFF, any fill bytes 0xFF, and the marker's code; nothing when the source ends or
// holds no marker here.
std::optional<std::uint8_t> ReadMarker(ByteSource& source);
// After a marker that does not stand alone: its length, less the two bytes of the length itself,
// which is the size of the segment's body; nothing when the length cannot be read or is too small.
std::optional<std::uint32_t> ReadSegmentSize(ByteSource& source);

}  // namespace pagedit
