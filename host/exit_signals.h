// SIGINT, SIGTERM and SIGHUP taken over, so the program can keep its page before it ends: the
// handler only asks for the end with 128 + the signal's number, which the device takes at its
// next wait or read. A signal that was ignored when the program started is left ignored.
#pragma once

namespace pagedit {

void CatchExitSignals();

}  // namespace pagedit
