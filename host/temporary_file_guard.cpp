#include "host/temporary_file_guard.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "host/file_system.h"
#include "host/folders.h"

namespace pagedit {
namespace {

// The signals that end the program by default; SIGXFSZ last, which is ignored instead.
constexpr std::array<int, 4> GuardedSignals = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};
constexpr std::size_t FileSizeSignal = 3;
constexpr int CreationAttempts = 100;
constexpr std::string_view TemporaryPrefix = ".pagedit-";
constexpr std::string_view Letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t RandomLetters = 6, CheckLetters = 2;

// A signal handler sees nothing but static storage; one save runs at a time.
char GuardedName[PATH_MAX];
volatile sig_atomic_t NameRecorded = 0;

// Only calls that are safe in a handler. The action is back to the default on entry
// (SA_RESETHAND), so the raised signal ends the program as it would have without the save.
void RemoveTemporaryAndEnd(int signal_number) {
  if (NameRecorded) file_system::Unlink(GuardedName);
  raise(signal_number);
}

sigset_t GuardedSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : GuardedSignals) sigaddset(&set, signal_number);
  return set;
}

// A signal the program ignores or handles itself (the window's quit request) is left so: it
// does not end the program and the save cleans up after itself.
void TakeOver(TemporaryFileGuard& guard, std::size_t index) {
  struct sigaction& previous = guard.Previous[index];
  if (sigaction(GuardedSignals[index], nullptr, &previous) != 0) return;
  if ((previous.sa_flags & SA_SIGINFO) != 0 || previous.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  const bool ignored = index == FileSizeSignal;
  action.sa_handler = ignored ? SIG_IGN : RemoveTemporaryAndEnd;
  action.sa_flags = ignored ? 0 : SA_RESETHAND;
  guard.Replaced[index] = sigaction(GuardedSignals[index], &action, nullptr) == 0;
}

bool SameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Whether the name still leads to the open file, or another's sweep took it in the meantime.
enum class Naming { Same, Gone, Unknown };
Naming NamingOf(int descriptor, const std::string& name) {
  struct stat opened {
  }, named{};
  if (file_system::DescriptorStatus(descriptor, &opened) != 0) return Naming::Unknown;
  if (file_system::LinkStatus(name.c_str(), &named) != 0)
    return errno == ENOENT ? Naming::Gone : Naming::Unknown;
  return SameFile(opened, named) ? Naming::Same : Naming::Gone;
}

// Two letters that follow from the six random ones: a user's file of a like name almost never
// has them, so it is never taken for a temporary file.
std::string CheckOf(std::string_view random) {
  std::uint32_t hash = 5381;
  for (const char character : std::string_view("pagedit"))
    hash = hash * 33 + static_cast<unsigned char>(character);
  for (const char character : random) hash = hash * 33 + static_cast<unsigned char>(character);
  return {Letters[hash % Letters.size()], Letters[hash / Letters.size() % Letters.size()]};
}

bool HasTemporaryForm(std::string_view name) {
  if (name.size() != TemporaryPrefix.size() + RandomLetters + CheckLetters ||
      !name.starts_with(TemporaryPrefix))
    return false;
  const std::string_view random = name.substr(TemporaryPrefix.size(), RandomLetters);
  return random.find_first_not_of(Letters) == std::string_view::npos &&
         name.ends_with(CheckOf(random));
}

// A name of the temporary form in the folder; empty when the system gives no random bytes.
std::string RandomName(const std::string& folder) {
  unsigned char bytes[RandomLetters];
  if (getentropy(bytes, sizeof bytes) != 0) return "";
  std::string random;
  for (const unsigned char byte : bytes) random += Letters[byte % Letters.size()];
  return folder + std::string(TemporaryPrefix) + random + CheckOf(random);
}

// Another program's sweep may find the new file before it is locked and remove it: the file is
// then made again under a new name. A file that cannot be guarded for another reason is removed
// again here; one that a sweep holds, the sweep removes.
int CreateLockedTemporary(TemporaryFileGuard& guard, std::string& name) {
  const std::string folder = name;
  for (int attempt = 0; attempt < CreationAttempts; ++attempt) {
    name = RandomName(folder);
    if (name.empty()) return -1;
    const int descriptor =
        file_system::Open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0 && errno == EEXIST) continue;
    if (descriptor < 0) return -1;
    const bool locked = file_system::Lock(descriptor, LOCK_EX | LOCK_NB) == 0;
    const bool swept = !locked && errno == EWOULDBLOCK;
    const Naming naming = locked ? NamingOf(descriptor, name) : Naming::Unknown;
    if (naming == Naming::Same) {
      // The lock belongs to the open file, so a copy of the descriptor keeps it past the close.
      guard.Lock = file_system::Duplicate(descriptor);
      if (guard.Lock >= 0) return descriptor;
    }
    if (!swept && naming != Naming::Gone) file_system::Unlink(name.c_str());
    file_system::Close(descriptor);
  }
  errno = EEXIST;
  return -1;
}

// The lock is taken before the last look at the name, so that a writer which just began (and
// has not locked yet) keeps its file or makes it again.
void RemoveIfStale(int folder, const char* name) {
  const int descriptor =
      file_system::OpenAt(folder, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (descriptor < 0) return;
  struct stat opened {
  }, named{};
  if (file_system::DescriptorStatus(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
      opened.st_uid == geteuid() && opened.st_nlink == 1 &&
      file_system::Lock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
      file_system::StatusAt(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      SameFile(opened, named))
    file_system::UnlinkAt(folder, name, 0);
  file_system::Close(descriptor);
}

}  // namespace

int LockFileOfName(const std::string& name) {
  const int descriptor =
      file_system::Open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (descriptor < 0) return -1;
  struct stat opened {};
  // The lock comes before the last look at the name: a file removed in between is not held.
  if (file_system::DescriptorStatus(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
      file_system::Lock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
      NamingOf(descriptor, name) == Naming::Same)
    return descriptor;
  file_system::Close(descriptor);
  return -1;
}

int CreateGuardedTemporary(TemporaryFileGuard& guard, std::string& name) {
  if (name.size() + TemporaryPrefix.size() + RandomLetters + CheckLetters >= sizeof GuardedName) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const sigset_t set = GuardedSet();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &set, &before);
  for (std::size_t index = 0; index < GuardedSignals.size(); ++index) TakeOver(guard, index);
  const int descriptor = CreateLockedTemporary(guard, name);
  const int created_error = errno;
  if (descriptor >= 0) {
    std::memcpy(GuardedName, name.c_str(), name.size() + 1);
    NameRecorded = 1;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (descriptor < 0) ReleaseGuard(guard);
  errno = created_error;
  return descriptor;
}

void ReleaseGuard(TemporaryFileGuard& guard) {
  NameRecorded = 0;
  for (std::size_t index = 0; index < GuardedSignals.size(); ++index)
    if (guard.Replaced[index]) sigaction(GuardedSignals[index], &guard.Previous[index], nullptr);
  guard.Replaced = {};
  if (guard.Lock >= 0) file_system::Close(guard.Lock);
  guard.Lock = -1;
}

void RemoveStaleTemporaries(const std::string& directory) {
  ForEachEntry(directory, [](int folder, const char* name) {
    if (HasTemporaryForm(name)) RemoveIfStale(folder, name);
  });
}

}  // namespace pagedit
