#include "host/exit_signals.h"

#include <signal.h>

#include <initializer_list>

#include "pc/program_exit.h"

namespace pagedit {
namespace {

void NoteSignal(int signal_number) { RequestProgramExit(128 + signal_number); }

}  // namespace

// A signal ignored when the program started (nohup, a shell's background job) stays ignored.
void CatchExitSignals() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = NoteSignal;
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction before {};
    if (sigaction(signal_number, nullptr, &before) == 0 && (before.sa_flags & SA_SIGINFO) == 0 &&
        before.sa_handler == SIG_IGN)
      continue;
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace pagedit
