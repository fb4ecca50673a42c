// The host's one seam to the file system: every call the program's files make of the system
// (the host's file layer, the byte sources) is one function here, under the system's own
// arguments and results. In the program each is the system's call itself behind one check of
// a flag that is off, so the seam costs nothing a save or a load could show. A test can plan a
// fault (at the end of this file) that makes the n-th call from then on fail as the system
// would, or end the process right there, as a full disk, a failing device or a power cut does.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace pagedit::file_system {

// The kinds of call, by which a test's report names the one a fault struck.
enum class Call : std::uint8_t {
  Open,
  Read,
  Write,
  Seek,
  Sync,
  Close,
  Rename,
  Link,
  Unlink,
  Lock,
  ChangeMode,
  Truncate,
  Status,
  Access,
  ReadLink,
  Duplicate,
  MakeDirectory,
  SetTimes,
  OpenDirectory,
  ReadDirectory,
  CloseDirectory,
};

namespace fault_plan {
// Off unless a test planned a fault: the one check each call makes in the program.
extern std::atomic<bool> Planned;
// Counts the call; true, with errno set, when it is the one planned to fail. Ends the process
// instead when that was the plan.
bool Strikes(Call call);
}  // namespace fault_plan

inline bool Faulted(Call call) {
  return fault_plan::Planned.load(std::memory_order_relaxed) && fault_plan::Strikes(call);
}

inline int Open(const char* path, int flags, mode_t mode = 0) {
  return Faulted(Call::Open) ? -1 : ::open(path, flags, mode);
}
inline int OpenAt(int folder, const char* name, int flags, mode_t mode = 0) {
  return Faulted(Call::Open) ? -1 : ::openat(folder, name, flags, mode);
}
inline ssize_t Read(int descriptor, void* into, std::size_t count) {
  return Faulted(Call::Read) ? -1 : ::read(descriptor, into, count);
}
inline ssize_t Write(int descriptor, const void* bytes, std::size_t count) {
  return Faulted(Call::Write) ? -1 : ::write(descriptor, bytes, count);
}
inline off_t Seek(int descriptor, off_t offset, int whence) {
  return Faulted(Call::Seek) ? -1 : ::lseek(descriptor, offset, whence);
}
// fsync; a directory's makes the names in it last.
inline int Sync(int descriptor) { return Faulted(Call::Sync) ? -1 : ::fsync(descriptor); }
// A close that fails has given the descriptor up all the same, as on Linux.
inline int Close(int descriptor) {
  if (!Faulted(Call::Close)) return ::close(descriptor);
  const int error = errno;
  ::close(descriptor);
  errno = error;
  return -1;
}
inline int Rename(const char* from, const char* to) {
  return Faulted(Call::Rename) ? -1 : std::rename(from, to);
}
// A rename that never replaces what has the name (EINVAL or ENOSYS where the file system, or the
// system, cannot).
inline int RenameWithoutReplacing([[maybe_unused]] const char* from,
                                  [[maybe_unused]] const char* to) {
  if (Faulted(Call::Rename)) return -1;
#ifdef RENAME_NOREPLACE
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
  errno = ENOSYS;
  return -1;
#endif
}
inline int Link(const char* from, const char* to) {
  return Faulted(Call::Link) ? -1 : ::link(from, to);
}
inline int Unlink(const char* path) { return Faulted(Call::Unlink) ? -1 : ::unlink(path); }
inline int UnlinkAt(int folder, const char* name, int flags) {
  return Faulted(Call::Unlink) ? -1 : ::unlinkat(folder, name, flags);
}
// flock.
inline int Lock(int descriptor, int operation) {
  return Faulted(Call::Lock) ? -1 : ::flock(descriptor, operation);
}
inline int ChangeMode(int descriptor, mode_t mode) {
  return Faulted(Call::ChangeMode) ? -1 : ::fchmod(descriptor, mode);
}
inline int Truncate(int descriptor, off_t size) {
  return Faulted(Call::Truncate) ? -1 : ::ftruncate(descriptor, size);
}
// stat: what the name leads to, links followed.
inline int Status(const char* path, struct stat* status) {
  return Faulted(Call::Status) ? -1 : ::stat(path, status);
}
// lstat: the name itself.
inline int LinkStatus(const char* path, struct stat* status) {
  return Faulted(Call::Status) ? -1 : ::lstat(path, status);
}
inline int DescriptorStatus(int descriptor, struct stat* status) {
  return Faulted(Call::Status) ? -1 : ::fstat(descriptor, status);
}
inline int StatusAt(int folder, const char* name, struct stat* status, int flags) {
  return Faulted(Call::Status) ? -1 : ::fstatat(folder, name, status, flags);
}
// faccessat.
inline int Access(int folder, const char* path, int mode, int flags) {
  return Faulted(Call::Access) ? -1 : ::faccessat(folder, path, mode, flags);
}
inline ssize_t ReadLink(const char* path, char* into, std::size_t size) {
  return Faulted(Call::ReadLink) ? -1 : ::readlink(path, into, size);
}
// A new descriptor (closed on exec) of the same open file, which shares its flock.
inline int Duplicate(int descriptor) {
  return Faulted(Call::Duplicate) ? -1 : ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
}
inline int MakeDirectory(const char* path, mode_t mode) {
  return Faulted(Call::MakeDirectory) ? -1 : ::mkdir(path, mode);
}
// utimensat: the file's times (the last write's is how kept pages know their order).
inline int SetTimes(int folder, const char* path, const struct timespec times[2], int flags) {
  return Faulted(Call::SetTimes) ? -1 : ::utimensat(folder, path, times, flags);
}
// futimens: the open file's times.
inline int SetDescriptorTimes(int descriptor, const struct timespec times[2]) {
  return Faulted(Call::SetTimes) ? -1 : ::futimens(descriptor, times);
}
inline DIR* OpenDirectory(const char* path) {
  return Faulted(Call::OpenDirectory) ? nullptr : ::opendir(path);
}
// The next entry; none at the end, or with errno when the reading failed.
inline const dirent* ReadDirectory(DIR* directory) {
  return Faulted(Call::ReadDirectory) ? nullptr : ::readdir(directory);
}
inline int CloseDirectory(DIR* directory) {
  if (!Faulted(Call::CloseDirectory)) return ::closedir(directory);
  const int error = errno;
  ::closedir(directory);
  errno = error;
  return -1;
}

// A stream that writes into the descriptor and closes it, both through the calls above: for
// writers made for streams (libpng, the state's JSON). A write that fails gives back what was
// written before it (never -1, which a stream would count as bytes) with errno set.
std::FILE* OpenStream(int descriptor);

// For tests only: one process-wide plan, which the program never makes. Until a plan is made
// every call above is the system's own; a process forked under a plan carries it on.
//
// From the next call on the calls are counted, and the call_number-th fails with error as the
// system reports a failure: it does nothing and gives -1 (or no pointer) with errno; a close
// still gives the descriptor up.
void PlanFailure(long call_number, int error);
// The call_number-th call ends the process instead, _exit(exit_code), before it does anything.
void PlanEnd(long call_number, int exit_code);
struct FaultReport {
  long Calls = 0;       // made since the plan
  bool Struck = false;  // the planned call came
  Call StruckCall = Call::Open;
};
// The calls are the system's own again; what happened since the plan.
FaultReport EndPlan();

}  // namespace pagedit::file_system
