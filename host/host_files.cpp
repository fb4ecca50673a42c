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

mode_t FreshFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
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
  mode = FreshFileMode();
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

// Removes what writers that are gone left in the folder, then creates the temporary file there.
void BeginTemporary(ReplacementFile& file, const std::string& folder, mode_t mode) {
  RemoveStaleTemporaries(folder);
  file.TemporaryName = folder;
  file.Descriptor = CreateGuardedTemporary(file.Guard, file.TemporaryName);
  if (file.Descriptor < 0) {
    file.TemporaryName.clear();
    return Fail(file, errno);
  }
  if (file_system::ChangeMode(file.Descriptor, mode) != 0) Fail(file, errno);
}

// One step that gives the name only when nothing has it. Where the file system cannot rename
// so, a second link to the file takes the name, which refuses a name in use the same way, and
// the temporary name goes. 0, or why not.
int RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (file_system::RenameWithoutReplacing(from.c_str(), to.c_str()) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (file_system::Link(from.c_str(), to.c_str()) != 0) return errno;
  file_system::Unlink(from.c_str());
  return 0;
}

void WriteOut(ReplacementFile& file, const std::uint8_t* bytes, std::size_t count) {
  while (count > 0 && !file.Failed) {
    const ssize_t written = file_system::Write(file.Descriptor, bytes, count);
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

int LeadsToPlainFileOrNothing(const std::string& name) {
  struct stat status {};
  if (file_system::Status(name.c_str(), &status) == 0) return S_ISREG(status.st_mode) ? 0 : EISDIR;
  return errno == ENOENT ? 0 : errno;
}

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
  BeginTemporary(file, DirectoryOf(file.TargetName), mode);
}

void BeginNewFile(ReplacementFile& file, std::string_view name) {
  if (!PossibleFileName(name)) return Fail(file, EINVAL);
  BeginTemporary(file, DirectoryOf(std::string(name)), FreshFileMode());
}

void FailReplacement(ReplacementFile& file, int error) { Fail(file, error); }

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

bool NameReplacement(ReplacementFile& file) {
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

NameClaim ClaimFreeName(ReplacementFile& file, std::string_view name) {
  if (file.Failed || file.TemporaryName.empty()) return NameClaim::Failed;
  const int error = PossibleFileName(name)
                        ? RenameWithoutReplacing(file.TemporaryName, std::string(name))
                        : EINVAL;
  if (error == EEXIST) return NameClaim::InUse;
  if (error != 0) {
    Fail(file, error);
    AbandonReplacement(file);
    return NameClaim::Failed;
  }
  file.TargetName = name;
  file.TemporaryName.clear();
  ReleaseGuard(file.Guard);
  return NameClaim::Taken;
}

void WriteThroughStream(ReplacementFile& file, const std::function<bool(std::FILE*)>& write) {
  if (file.Failed) return;
  FlushReplacement(file);
  // A copy of the descriptor, so that closing the stream leaves the file open for the rest.
  const int copy = file_system::Duplicate(file.Descriptor);
  std::FILE* stream = copy < 0 ? nullptr : file_system::OpenStream(copy);
  if (!stream) {
    Fail(file, errno);
    if (copy >= 0) file_system::Close(copy);
    return;
  }
  errno = 0;
  const bool written = write(stream) && std::fflush(stream) == 0;
  const int write_error = errno;
  if (std::fclose(stream) != 0 && written) Fail(file, errno);
  if (!written) Fail(file, write_error);
}

void AbandonReplacement(ReplacementFile& file) {
  if (file.Descriptor >= 0) file_system::Close(file.Descriptor);
  file.Descriptor = -1;
  if (!file.TemporaryName.empty()) file_system::Unlink(file.TemporaryName.c_str());
  file.TemporaryName.clear();
  ReleaseGuard(file.Guard);
}

// The rename is a change of the folder, and only the folder's own sync puts it on the disk.
void SyncFolderOf(const std::string& name) {
  const std::string folder = DirectoryOf(name);
  const int descriptor =
      file_system::Open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  file_system::Sync(descriptor);
  file_system::Close(descriptor);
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
