// The files the documents read and write, by the host's names. Reading never opens a
// file for writing, so read-only pages load. Writing never touches the old file until the new
// one is complete: the bytes go to a temporary file beside it, which takes the name only once
// everything is written, on the disk and closed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/temporary_file_guard.h"

namespace pagedit {

// A descriptor of the file opened for reading, or -1: missing, no access, not a plain file
// (a directory, a pipe, a device), or a name that no file can have.
int OpenForReading(std::string_view name);

constexpr std::size_t ReplacementBufferSize = std::size_t{1} << 16;

// A file being written in place of another. The first failure sets Failed; what is written
// after it is dropped.
struct ReplacementFile {
  std::string TargetName, TemporaryName;  // host names
  int Descriptor = -1;
  bool Failed = false;
  TemporaryFileGuard Guard;
  std::size_t PendingSize = 0;
  std::array<std::uint8_t, ReplacementBufferSize> Pending;
};

// Creates the temporary file beside name. Only a plain file is replaced, or a name where no file
// is: anything else of that name (a directory, a pipe, a device, a chain of links longer than
// the system follows) is refused and left alone, and so is a read-only file, a name no file can
// have, a directory that is missing or not writable; the file is then Failed from the start. A
// link to a plain file is saved through: the file it names takes the page.
void BeginReplacement(ReplacementFile& file, std::string_view name);
// Writes out and empties the buffer (drops it once the file has failed).
void FlushReplacement(ReplacementFile& file);
// Room for count bytes (at most the buffer's size) at the end of the buffer, which from now on
// holds them: the writer fills them in place.
inline std::uint8_t* ReserveBytes(ReplacementFile& file, std::size_t count) {
  if (file.PendingSize + count > file.Pending.size()) FlushReplacement(file);
  std::uint8_t* room = file.Pending.data() + file.PendingSize;
  file.PendingSize += count;
  return room;
}
// True when the file now holds exactly what was written. Otherwise the temporary file is
// removed and an earlier file of the name is as it was. No temporary file outlives the save,
// even when a signal ends the program in the middle of it.
bool FinishReplacement(ReplacementFile& file);

}  // namespace pagedit
