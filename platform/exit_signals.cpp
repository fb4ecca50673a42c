#include "platform/exit_signals.h"

#include <signal.h>

#include <initializer_list>

#include "platform/program_exit.h"

namespace pagedit {
namespace {

volatile sig_atomic_t Caught = 0;

void NoteSignal(int signal_number) { Caught = signal_number; }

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

int CaughtExitSignal() { return Caught; }

void EndOnCaughtSignal() {
  if (Caught != 0) throw ProgramExit{128 + Caught};
}

}  // namespace pagedit
