#include "platform/window/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace pagedit {
namespace {

// A manager that has gone leaves its announcement behind, naming a window that is gone too.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The window that the announcement on this window names; 0 for none.
::Window AnnouncedWindow(Display* display, ::Window window, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, bytes_after = 0;
  unsigned char* data = nullptr;
  ::Window announced = 0;
  if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &bytes_after,
                         &data) == Success &&
      type == XA_WINDOW && format == 32 && items == 1)
    announced = *reinterpret_cast<::Window*>(data);
  if (data) XFree(data);
  return announced;
}

}  // namespace

// The desktop standard's rule: the root window names a window of the manager's, which names itself.
bool WindowManagerRuns(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  const ::Window manager = AnnouncedWindow(display, DefaultRootWindow(display), check);
  if (manager == 0) return false;
  XSync(display, False);
  auto previous = XSetErrorHandler(IgnoreError);
  const bool alive = AnnouncedWindow(display, manager, check) == manager;
  XSync(display, False);
  XSetErrorHandler(previous);
  return alive;
}

}  // namespace pagedit
