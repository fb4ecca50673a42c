// What the runtime does not do as a system does, and the editor's files rely on (the link
// wraps the runtime's own calls):
// - flock says yes to every lock, so a save's sweep of old temporary files would take the
//   temporary file of a save still going on (a kept page writes two at once). Here a lock is
//   held on the file while another descriptor of it (a copy of the locking one) is open.
// - getpid is 42 in every tab, so two tabs keeping a page in the same second would give it
//   one name. Here each program has a number of its own.
#include <emscripten.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace {

enum LockAnswer { Locked, NoSuchDescriptor, HeldElsewhere };

// The bodies below are JavaScript, not C++ to format.
// clang-format off
EM_JS(int, LockPageFile, (int descriptor, int unlock), {
  const stream = FS.getStream(descriptor);
  if (!stream) return 1;
  const node = stream.node;
  if (unlock) {
    node.pageditLock = null;
    return 0;
  }
  const held = node.pageditLock &&
               FS.streams.some((other) => other && other !== stream && other.node === node);
  if (held) return 2;
  node.pageditLock = stream;
  return 0;
});

}  // namespace

EM_JS(int, ProgramNumber, (), {
  if (!Module["programNumber"])
    Module["programNumber"] = 2 + Math.floor(Math.random() * 2147483000);
  return Module["programNumber"];
});
// clang-format on

extern "C" pid_t __wrap_getpid() { return ProgramNumber(); }

extern "C" int __wrap_flock(int descriptor, int operation) {
  const int answer = LockPageFile(descriptor, (operation & LOCK_UN) != 0 ? 1 : 0);
  if (answer == Locked) return 0;
  errno = answer == NoSuchDescriptor ? EBADF : EWOULDBLOCK;
  return -1;
}
