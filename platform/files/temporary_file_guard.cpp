#include "platform/files/temporary_file_guard.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace pagedit {
namespace {

// The signals that end the program by default; SIGXFSZ last, which is ignored instead.
constexpr std::array<int, 4> GuardedSignals = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};
constexpr std::size_t FileSizeSignal = 3;

// A signal handler sees nothing but static storage; one save runs at a time.
char GuardedName[PATH_MAX];
volatile sig_atomic_t NameRecorded = 0;

// Only calls that are safe in a handler. The action is back to the default on entry
// (SA_RESETHAND), so the raised signal ends the program as it would have without the save.
void RemoveTemporaryAndEnd(int signal_number) {
  if (NameRecorded) unlink(GuardedName);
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

}  // namespace

int CreateGuardedTemporary(TemporaryFileGuard& guard, std::string& pattern) {
  if (pattern.size() >= sizeof GuardedName) return -1;
  const sigset_t set = GuardedSet();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &set, &before);
  for (std::size_t index = 0; index < GuardedSignals.size(); ++index) TakeOver(guard, index);
  const int descriptor = mkostemp(pattern.data(), O_CLOEXEC);
  if (descriptor >= 0) {
    std::memcpy(GuardedName, pattern.c_str(), pattern.size() + 1);
    NameRecorded = 1;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (descriptor < 0) ReleaseGuard(guard);
  return descriptor;
}

void ReleaseGuard(TemporaryFileGuard& guard) {
  NameRecorded = 0;
  for (std::size_t index = 0; index < GuardedSignals.size(); ++index)
    if (guard.Replaced[index]) sigaction(GuardedSignals[index], &guard.Previous[index], nullptr);
  guard.Replaced = {};
}

}  // namespace pagedit
