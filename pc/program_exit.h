// The end of the program from wherever it happens: Esc, Ctrl+Break, a run-time error, the end
// of a script. The editor's start-up catches it and returns the exit code.
#pragma once

namespace pagedit {

struct ProgramExit {
  int Code = 0;
};

// Writes "Runtime error <code> at <location>." to standard error and ends the program.
[[noreturn]] void RuntimeError(int code, const char* location);

// An end asked for from outside the program (the host's signals): only noted, so that a signal
// handler may ask, and taken by the device at its next wait or read.
void RequestProgramExit(int code);
// Throws ProgramExit with the code asked for, if an end was asked for.
void EndOnRequestedExit();

}  // namespace pagedit
