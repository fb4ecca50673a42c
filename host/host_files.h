// The files the documents read and write, by the host's names. Reading never opens a
// file for writing, so read-only pages load. Writing never touches the old file until the new
// one is complete: the bytes go to a temporary file beside it, which takes the name only once
// everything is written, on the disk and closed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "host/temporary_file_guard.h"

namespace pagedit {

// A descriptor of the file opened for reading, or -1: missing, no access, not a plain file
// (a directory, a pipe, a device), or a name that no file can have.
int OpenForReading(std::string_view name);

// What the name leads to, links followed by the system itself, is a plain file or nothing. A
// chain of links too long for the system to follow is refused, never followed part way. 0, or
// why not: EISDIR for anything that is no plain file (a directory, a pipe, a device).
int LeadsToPlainFileOrNothing(const std::string& name);

// A name that is a link is saved through (and removed through): path becomes the name of what
// the chain of links ends at, as far as the system itself follows them; a name that is no link
// stays as it is. 0, or why the links could not be read.
int FollowLinks(std::string& path);

constexpr std::size_t ReplacementBufferSize = std::size_t{1} << 16;

// A fingerprint of bytes (64-bit FNV-1a), continued piece by piece from FingerprintStart: what
// tells a file written beside another that it is the one it was written with.
constexpr std::uint64_t FingerprintStart = 14695981039346656037ull;
inline std::uint64_t ContinueFingerprint(std::uint64_t fingerprint, const std::uint8_t* bytes,
                                         std::size_t count) {
  for (std::size_t index = 0; index < count; ++index)
    fingerprint = (fingerprint ^ bytes[index]) * 1099511628211ull;
  return fingerprint;
}

// A file being written in place of another. The first failure sets Failed; what is written
// after it is dropped.
struct ReplacementFile {
  std::string TargetName, TemporaryName;  // host names
  int Descriptor = -1;
  bool Failed = false;
  int Error = 0;  // errno of the first failure
  // Only a file written beside another takes the fingerprint of its bytes: it costs more than
  // the scan that writes a page.
  bool TakesFingerprint = false;
  std::uint64_t Fingerprint = FingerprintStart;  // of the bytes written out
  TemporaryFileGuard Guard;
  std::size_t PendingSize = 0;
  std::array<std::uint8_t, ReplacementBufferSize> Pending;
};

// Removes what writers that are gone left beside name (see RemoveStaleTemporaries), then
// creates the temporary file beside it. Only a plain file is replaced, or a name where no file
// is: anything else of that name (a directory, a pipe, a device, a chain of links longer than
// the system follows) is refused and left alone, and so is a read-only file, a name no file can
// have, a directory that is missing or not writable; the file is then Failed from the start. A
// link to a plain file is saved through: the file it names takes the page.
void BeginReplacement(ReplacementFile& file, std::string_view name);
// The same for a file that takes its name only once it is complete, and only a name that no
// file has then (ClaimFreeName): the temporary file stands in name's folder, with the
// permissions of a fresh file, and nothing of the name is looked at yet.
void BeginNewFile(ReplacementFile& file, std::string_view name);
// Writes out and empties the buffer (drops it once the file has failed).
void FlushReplacement(ReplacementFile& file);
// A step of the writer's own on the file failed with error: the file is Failed (the first
// failure stays the one it is told of).
void FailReplacement(ReplacementFile& file, int error);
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
// FinishReplacement in two steps: the temporary file written out and on the disk (or removed
// when that fails), then given the name with the folder's entry on the disk, so that a power
// cut after it leaves the new file under the name, and one before it the old file.
bool CompleteReplacement(ReplacementFile& file);
bool PutReplacementInPlace(ReplacementFile& file);
// After CompleteReplacement of a new file: it takes name, in the folder it was begun in, in one
// step of the file system and only while nothing of that name stands (not even a link to
// nothing), so that two writers never take one name and a file that came meanwhile is never
// replaced. InUse keeps the temporary file for another name; Failed removes it.
enum class NameClaim { Taken, InUse, Failed };
NameClaim ClaimFreeName(ReplacementFile& file, std::string_view name);
// Runs write on a stream of the file, after what the buffer holds, for writers made for
// streams (libpng); false from write, or a stream that fails, fails the file. Those bytes are
// not in the fingerprint.
void WriteThroughStream(ReplacementFile& file, const std::function<bool(std::FILE*)>& write);
// For files of one folder that take their names together: each is named (NameReplacement, as
// PutReplacementInPlace without the folder), then one SyncFolderOf puts all the new names on
// the disk at once.
bool NameReplacement(ReplacementFile& file);
// The folder that holds the file of that name, synced: a rename in it reaches the disk. A system
// that cannot sync a folder leaves that to its own writing back, as it does for every folder.
void SyncFolderOf(const std::string& name);
// The temporary file removed, the name left as it was.
void AbandonReplacement(ReplacementFile& file);

}  // namespace pagedit
