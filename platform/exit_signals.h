// SIGINT, SIGTERM and SIGHUP taken over, so the program can keep its page before it ends: the
// handler only notes the signal, and the device ends the program at its next wait or read. A
// signal that was ignored when the program started is left ignored.
#pragma once

namespace pagedit {

void CatchExitSignals();
// The signal noted, or 0.
int CaughtExitSignal();
// Throws ProgramExit with 128 + the signal's number when one was noted.
void EndOnCaughtSignal();

}  // namespace pagedit
