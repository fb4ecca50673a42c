// The end of the program when its X display goes away (a logout, the X or VNC server restarted,
// a dropped ssh -X). The X library then calls its I/O error handler and ends the program as soon
// as the handler returns; its own handler ends it at once with 1 and keeps nothing. The program's
// handler says so on standard error, runs what the window registered (the session keeps its
// page: files only, never the window again) and ends the program with DisplayLostExitCode.
#pragma once

#include <functional>

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib names its display so

namespace pagedit {

constexpr int DisplayLostExitCode = 69;

// The X library has one handler for the whole process, taken over here for good.
void EndOnDisplayLoss();
// What runs when the display is gone, before the end; nothing (an empty function) once the
// page has nobody left to keep it. One at a time: the window is the only one.
void WhenDisplayLost(std::function<void()> last_step);

}  // namespace pagedit
