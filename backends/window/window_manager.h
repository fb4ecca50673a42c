// Whether a window manager runs on the window's display. Full screen is the manager's work: on
// an X display without one, SDL reports the window at the display's size while it keeps its own,
// and the page would be drawn for a window that is not there.
#pragma once

struct SDL_Window;

namespace pagedit {

// True on every display but an X display without a manager that follows the desktop standard
// (which announces itself on the root window), so that full screen can be left to SDL there.
bool WindowManagerRuns(SDL_Window* window);

// Whether the manager shows the window full screen, by its own key or a panel's menu too: SDL
// knows only of the full screen it asked for itself.
bool ManagerShowsFullScreen(SDL_Window* window);
// Asks the manager to give the window its place back, as a full screen SDL did not ask for ends.
void AskManagerToLeaveFullScreen(SDL_Window* window);

}  // namespace pagedit
