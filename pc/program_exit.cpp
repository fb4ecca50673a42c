/*
 * Ends the program by throwing ProgramExit, at once for a run-time error, at the next
 * EndOnRequestedExit for a noted request.
 */
#include "pc/program_exit.h"

#include <csignal>
#include <cstdio>

namespace pagedit {

namespace {
// Zero means no request; a later request replaces an earlier one.
volatile std::sig_atomic_t RequestedExitCode = 0;
}  // namespace

void RuntimeError(int code, const char* location) {
  std::fprintf(stderr, "Runtime error %d at %s.\n", code, location);
  throw ProgramExit{code};
}

void RequestProgramExit(int code) { RequestedExitCode = code; }

void EndOnRequestedExit() {
  if (RequestedExitCode != 0) throw ProgramExit{RequestedExitCode};
}

}  // namespace pagedit
