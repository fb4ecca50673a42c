// Whether a window manager runs on the window's display. Full screen is the manager's work: on
// an X display without one, SDL reports the window at the display's size while it keeps its own,
// and the page would be drawn for a window that is not there.
#pragma once

struct SDL_Window;

namespace pagedit {

// True on every display but an X display without a manager that follows the desktop standard
// (which announces itself on the root window), so that full screen can be left to SDL there.
bool WindowManagerRuns(SDL_Window* window);

}  // namespace pagedit
