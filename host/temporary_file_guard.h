// While a save writes its temporary file, a signal that would end the program removes that file
// first, and a file size limit makes a write fail (as a full disk does) instead of ending the
// program with the page. What no handler can clean up (kill -9, a crash, a power cut) the next
// save into the folder does: the writer holds a lock on its temporary file as long as it lives.
#pragma once

#include <signal.h>

#include <array>
#include <string>

namespace pagedit {

struct TemporaryFileGuard {
  // The signals' actions before the save, restored after it.
  std::array<struct sigaction, 4> Previous = {};
  std::array<bool, 4> Replaced = {};
  int Lock = -1;  // holds the writer's lock on the temporary file until the guard is released
};

// A new file in the folder that name names ("" or ending in '/'), the signals held off until
// its name is recorded, so that no moment leaves it behind, and the file locked; name is then
// the file's. Its name is .pagedit- and eight letters or digits, the last two following from
// the six before them, so that a user's own file is not taken for one. The descriptor, or -1
// with errno (nothing is guarded then).
int CreateGuardedTemporary(TemporaryFileGuard& guard, std::string& name);
// After the temporary file has been renamed or removed: the signals act as before, the lock is
// given up. Releasing twice does nothing more.
void ReleaseGuard(TemporaryFileGuard& guard);

// The plain file of that name (no link) opened and locked for as long as the descriptor stays
// open: the way a program holds a file of its own against every other. -1 when another holds
// the lock, or when no plain file has the name (any more).
int LockFileOfName(const std::string& name);

// Removes the temporary files in directory ("" is the current one) that writers which are gone
// left: a file is taken for one only when its name has their form, it is a plain file of this
// user with no other name, and nobody holds its lock.
void RemoveStaleTemporaries(const std::string& directory);

}  // namespace pagedit
