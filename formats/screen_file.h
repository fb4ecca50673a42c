// The screen file: the background number and one run record for every horizontal run of
// colour that is not the background, 16-bit little-endian numbers throughout. Loading parses
// the length and the background number from a byte source, then draws the records as they are
// read, so bytes in memory load as a file does.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/byte_source.h"
#include "host/host_files.h"
#include "pc/surface.h"

namespace pagedit {

// name: the host's complete file name. False when the file could not be written
// (an earlier file of that name is then left as it was); the screen is scanned either way.
bool SaveScreen(Surface& screen, std::string_view name);
// The same into a file begun by the caller, who finishes it.
void WriteScreen(Surface& screen, ReplacementFile& file);

// A screen file whose length is right: its background number, and how many run records follow
// it in the source.
struct ScreenFileHeader {
  int Background = 0;
  std::uint64_t RecordCount = 0;
};

// Reads the background number; the source then stands at the first record. Nothing when the
// source is damaged: its length is not 2 + 8k bytes, or it is far longer than any scan of the
// screen can write.
std::optional<ScreenFileHeader> ParseScreenFile(ByteSource& source);

// Sets the background number and draws the records, read from the source a piece at a time,
// so that a file of any length costs one piece of memory. False when the source fails part way:
// the page is then as it was before.
bool DrawScreenFile(Surface& screen, ByteSource& source, const ScreenFileHeader& header);

// Both. False when the source is damaged or fails part way; the page and its background number
// are then as they were.
bool LoadScreen(Surface& screen, ByteSource& source);
// The same from the file of that name; one that cannot be opened is refused as a damaged one.
// A file that loses its end while it is read fails part way.
bool LoadScreen(Surface& screen, std::string_view name);

}  // namespace pagedit
