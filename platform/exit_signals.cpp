#include "platform/exit_signals.h"

#include <signal.h>

#include <initializer_list>

#include "platform/program_exit.h"

namespace pagedit {
namespace {

volatile sig_atomic_t Caught = 0;

void NoteSignal(int signal_number) { Caught = signal_number; }

}  // namespace

void CatchExitSignals() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = NoteSignal;
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

int CaughtExitSignal() { return Caught; }

void EndOnCaughtSignal() {
  if (Caught != 0) throw ProgramExit{128 + Caught};
}

}  // namespace pagedit
