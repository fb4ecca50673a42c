#include "host/host_files.h"

#include <limits.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "host/file_system.h"
#include "host/host_file_name.h"

namespace pagedit {
namespace {

constexpr int MaxLinkHops = 40;  // as the system itself follows them

// Only plain files hold pages: a directory opens on the host but never on the system the
// pages come from, and a pipe or a device could keep a read waiting for ever.
bool IsPlainFile(int descriptor) {
  struct stat status {};
  return file_system::DescriptorStatus(descriptor, &status) == 0 && S_ISREG(status.st_mode);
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

// The new file keeps the permissions of the one it replaces, or gets those of a fresh file;
// when they cannot be known the file is not replaced. 0, or why not.
int ModeForTarget(const std::string& target, mode_t& mode) {
  struct stat status {};
  if (file_system::Status(target.c_str(), &status) == 0) {
    mode = status.st_mode & 07777;
    return 0;
  }
  if (errno != ENOENT) return errno;
  const mode_t mask = umask(0);
  umask(mask);
  mode = 0666 & ~mask;
  return 0;
}

// What the link at path points at; EINVAL when path is no link, ENOENT when nothing has it.
int LinkTarget(const std::string& path, std::string& target) {
  char bytes[PATH_MAX];
  const ssize_t length = file_system::ReadLink(path.c_str(), bytes, sizeof bytes);
  if (length < 0) return errno;
  if (static_cast<std::size_t>(length) == sizeof bytes) return ENAMETOOLONG;
  target.assign(bytes, static_cast<std::size_t>(length));
  return 0;
}

// What the name leads to, links followed by the system itself, is a plain file or nothing. A
// chain of links too long for the system to follow is refused here, never followed part way.
// 0, or why not.
int LeadsToPlainFileOrNothing(const std::string& name) {
  struct stat status {};
  if (file_system::Status(name.c_str(), &status) == 0) return S_ISREG(status.st_mode) ? 0 : EISDIR;
  return errno == ENOENT ? 0 : errno;
}

// The name itself, after the links, is a plain file or no file: the rename replaces exactly
// that, so it is checked again right before the rename. 0, or why not.
int IsPlainFileOrNothing(const std::string& target) {
  struct stat status {};
  if (file_system::LinkStatus(target.c_str(), &status) == 0)
    return S_ISREG(status.st_mode) ? 0 : EISDIR;
  return errno == ENOENT ? 0 : errno;
}

// A file of the name that may not be written (read-only) is not replaced either. 0, or why not.
int TargetWritable(const std::string& target) {
  if (file_system::Access(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0) return 0;
  return errno == ENOENT ? 0 : errno;
}

void WriteOut(ReplacementFile& file, const std::uint8_t* bytes, std::size_t count) {
  while (count > 0 && !file.Failed) {
    const ssize_t written = file_system::Write(file.Descriptor, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      Fail(file, written < 0 ? errno : ENOSPC);
      return;
    }
    file.Fingerprint =
        ContinueFingerprint(file.Fingerprint, bytes, static_cast<std::size_t>(written));
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
}

}  // namespace

int FollowLinks(std::string& path) {
  for (int hop = 0; hop < MaxLinkHops; ++hop) {
    std::string target;
    if (const int error = LinkTarget(path, target))
      return error == EINVAL || error == ENOENT ? 0 : error;
    const std::filesystem::path next(target);
    path =
        next.is_absolute() ? target : (std::filesystem::path(path).parent_path() / next).string();
  }
  return 0;
}

int OpenForReading(std::string_view name) {
  if (!PossibleFileName(name)) return -1;
  // Not waiting for a writer if the name is a pipe.
  const int descriptor =
      file_system::Open(std::string(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0 || IsPlainFile(descriptor)) return descriptor;
  file_system::Close(descriptor);
  return -1;
}

void BeginReplacement(ReplacementFile& file, std::string_view name) {
  if (!PossibleFileName(name)) return Fail(file, EINVAL);
  const std::string host_name(name);
  if (const int error = LeadsToPlainFileOrNothing(host_name)) return Fail(file, error);
  file.TargetName = host_name;
  if (const int error = FollowLinks(file.TargetName)) return Fail(file, error);
  if (const int error = IsPlainFileOrNothing(file.TargetName)) return Fail(file, error);
  if (const int error = TargetWritable(file.TargetName)) return Fail(file, error);
  mode_t mode = 0;
  if (const int error = ModeForTarget(file.TargetName, mode)) return Fail(file, error);
  RemoveStaleTemporaries(DirectoryOf(file.TargetName));
  file.TemporaryName = DirectoryOf(file.TargetName);
  file.Descriptor = CreateGuardedTemporary(file.Guard, file.TemporaryName);
  if (file.Descriptor < 0) {
    file.TemporaryName.clear();
    return Fail(file, errno);
  }
  if (file_system::ChangeMode(file.Descriptor, mode) != 0) Fail(file, errno);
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
  if (!file.Failed && file_system::Sync(file.Descriptor) != 0) Fail(file, errno);
  if (file_system::Close(file.Descriptor) != 0) Fail(file, errno);
  file.Descriptor = -1;
  if (file.Failed) AbandonReplacement(file);
  return !file.Failed;
}

bool PutReplacementInPlace(ReplacementFile& file) {
  if (file.Failed || file.TemporaryName.empty()) return false;
  if (const int error = IsPlainFileOrNothing(file.TargetName)) Fail(file, error);
  if (!file.Failed && file_system::Rename(file.TemporaryName.c_str(), file.TargetName.c_str()) != 0)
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
  if (file.Descriptor >= 0) file_system::Close(file.Descriptor);
  file.Descriptor = -1;
  if (!file.TemporaryName.empty()) file_system::Unlink(file.TemporaryName.c_str());
  file.TemporaryName.clear();
  ReleaseGuard(file.Guard);
}

bool FinishReplacement(ReplacementFile& file) {
  return CompleteReplacement(file) && PutReplacementInPlace(file);
}

}  // namespace pagedit
