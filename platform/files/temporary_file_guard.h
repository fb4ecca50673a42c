// While a save writes its temporary file, a signal that would end the program removes that file
// first, and a file size limit makes a write fail (as a full disk does) instead of ending the
// program with the page.
#pragma once

#include <signal.h>

#include <array>
#include <string>

namespace pagedit {

struct TemporaryFileGuard {
  // The signals' actions before the save, restored after it.
  std::array<struct sigaction, 4> Previous = {};
  std::array<bool, 4> Replaced = {};
};

// mkostemp on pattern, the signals held off until the new file's name is recorded, so that no
// moment leaves it behind. The descriptor, or -1 (nothing is guarded then).
int CreateGuardedTemporary(TemporaryFileGuard& guard, std::string& pattern);
// After the temporary file has been renamed or removed: the signals act as before.
void ReleaseGuard(TemporaryFileGuard& guard);

}  // namespace pagedit
