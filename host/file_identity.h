// What the editor knows of a file it loaded or saved, so that it can tell when another program
// (or a second editor) has changed it since: the file's identity as the system gives it, and a
// fingerprint of its bytes for when the identity moved but the bytes may not have (a copy of
// the same page, a touch).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace pagedit {

struct FileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  long long ModifiedSeconds = 0, ModifiedNanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the plain file a host name leads to (links followed); nothing for no file,
// or for anything else of that name. Reads nothing of the file.
std::optional<FileIdentity> IdentityOf(const std::string& host_name);

struct KnownFile {
  std::string HostName;
  std::optional<FileIdentity> Identity;      // nothing: there was no file of the name
  std::optional<std::uint64_t> Fingerprint;  // nothing: the bytes were not read
};

// The file as it is now; a file that is missing or cannot be read is known as none.
KnownFile KnowFile(const std::string& host_name);

enum class KnownFileState { Same, Changed, Missing };
// Same while the identity is unchanged (nothing is read), or while the bytes are those known (the
// identity is then taken anew, so the next check reads nothing again); Changed when the identity
// moved and the bytes are not known. A file known as none is Changed once one is there.
KnownFileState CheckKnownFile(KnownFile& file);

}  // namespace pagedit
