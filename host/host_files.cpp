#include "host/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/host_file_name.h"

namespace pagedit {
namespace {

constexpr int MaxLinkHops = 40;  // as the system itself follows them

// Only plain files hold pages: a directory opens on the host but never on the system the
// pages come from, and a pipe or a device could keep a read waiting for ever.
bool IsPlainFile(int descriptor) {
  struct stat status {};
  return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

// The first failure stays the one the writer is told of.
void Fail(ReplacementFile& file, int error) {
  if (!file.Failed) file.Error = error;
  file.Failed = true;
}

// The temporary file stands in the target's directory, so that renaming it is one step of
// the file system and never a copy.
std::string DirectoryOf(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  return slash == std::string::npos ? "" : target.substr(0, slash + 1);
}

// The new file keeps the permissions of the one it replaces, or gets those of a fresh file.
mode_t ModeForTarget(const std::string& target) {
  struct stat status {};
  if (stat(target.c_str(), &status) == 0) return status.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A name that is a link is saved through: the file it points at takes the page and the link
// stays a link (the temporary file then stands beside the real file, on its file system).
std::string ThroughLinks(const std::string& name) {
  std::filesystem::path path(name);
  std::error_code error;
  for (int hop = 0; hop < MaxLinkHops && std::filesystem::is_symlink(path, error); ++hop) {
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path.string();
}

// What the name leads to, links followed by the system itself, is a plain file or nothing. A
// chain of links too long for the system to follow is refused here, never followed part way.
// 0, or why not.
int LeadsToPlainFileOrNothing(const std::string& name) {
  struct stat status {};
  if (stat(name.c_str(), &status) == 0) return S_ISREG(status.st_mode) ? 0 : EISDIR;
  return errno == ENOENT ? 0 : errno;
}

// The name itself, after the links, is a plain file or no file: the rename replaces exactly
// that, so it is checked again right before the rename. 0, or why not.
int IsPlainFileOrNothing(const std::string& target) {
  struct stat status {};
  if (lstat(target.c_str(), &status) == 0) return S_ISREG(status.st_mode) ? 0 : EISDIR;
  return errno == ENOENT ? 0 : errno;
}

// A file of the name that may not be written (read-only) is not replaced either. 0, or why not.
int TargetWritable(const std::string& target) {
  if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0) return 0;
  return errno == ENOENT ? 0 : errno;
}

void WriteOut(ReplacementFile& file, const std::uint8_t* bytes, std::size_t count) {
  while (count > 0 && !file.Failed) {
    const ssize_t written = write(file.Descriptor, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      Fail(file, written < 0 ? errno : ENOSPC);
      return;
    }
    if (file.TakesFingerprint)
      file.Fingerprint =
          ContinueFingerprint(file.Fingerprint, bytes, static_cast<std::size_t>(written));
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
}

}  // namespace

int OpenForReading(std::string_view name) {
  if (!PossibleFileName(name)) return -1;
  // Not waiting for a writer if the name is a pipe.
  const int descriptor = open(std::string(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0 || IsPlainFile(descriptor)) return descriptor;
  close(descriptor);
  return -1;
}

void BeginReplacement(ReplacementFile& file, std::string_view name) {
  if (!PossibleFileName(name)) return Fail(file, EINVAL);
  const std::string host_name(name);
  if (const int error = LeadsToPlainFileOrNothing(host_name)) return Fail(file, error);
  file.TargetName = ThroughLinks(host_name);
  if (const int error = IsPlainFileOrNothing(file.TargetName)) return Fail(file, error);
  if (const int error = TargetWritable(file.TargetName)) return Fail(file, error);
  RemoveStaleTemporaries(DirectoryOf(file.TargetName));
  file.TemporaryName = DirectoryOf(file.TargetName);
  file.Descriptor = CreateGuardedTemporary(file.Guard, file.TemporaryName);
  if (file.Descriptor < 0) {
    file.TemporaryName.clear();
    return Fail(file, errno);
  }
  if (fchmod(file.Descriptor, ModeForTarget(file.TargetName)) != 0) Fail(file, errno);
}

void FlushReplacement(ReplacementFile& file) {
  WriteOut(file, file.Pending.data(), file.PendingSize);
  file.PendingSize = 0;
}

// The data reaches the disk before the rename, so that no crash can leave the name on a file
// that is shorter than what was written.
bool CompleteReplacement(ReplacementFile& file) {
  if (file.Descriptor < 0) {
    Fail(file, EBADF);
    AbandonReplacement(file);
    return false;
  }
  FlushReplacement(file);
  if (!file.Failed && fsync(file.Descriptor) != 0) Fail(file, errno);
  if (close(file.Descriptor) != 0) Fail(file, errno);
  file.Descriptor = -1;
  if (file.Failed) AbandonReplacement(file);
  return !file.Failed;
}

bool NameReplacement(ReplacementFile& file) {
  if (file.Failed || file.TemporaryName.empty()) return false;
  if (const int error = IsPlainFileOrNothing(file.TargetName)) Fail(file, error);
  if (!file.Failed && std::rename(file.TemporaryName.c_str(), file.TargetName.c_str()) != 0)
    Fail(file, errno);
  if (file.Failed) {
    AbandonReplacement(file);
    return false;
  }
  file.TemporaryName.clear();
  ReleaseGuard(file.Guard);
  return true;
}

void AbandonReplacement(ReplacementFile& file) {
  if (file.Descriptor >= 0) close(file.Descriptor);
  file.Descriptor = -1;
  if (!file.TemporaryName.empty()) unlink(file.TemporaryName.c_str());
  file.TemporaryName.clear();
  ReleaseGuard(file.Guard);
}

// The rename is a change of the folder, and only the folder's own sync puts it on the disk.
void SyncFolderOf(const std::string& name) {
  const std::string folder = DirectoryOf(name);
  const int descriptor =
      open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

bool PutReplacementInPlace(ReplacementFile& file) {
  if (!NameReplacement(file)) return false;
  SyncFolderOf(file.TargetName);
  return true;
}

bool FinishReplacement(ReplacementFile& file) {
  return CompleteReplacement(file) && PutReplacementInPlace(file);
}

}  // namespace pagedit
