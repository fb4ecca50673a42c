#include "backends/window/window_manager.h"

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
  if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                         &bytes_after, &data) == Success &&
      type == XA_WINDOW && format == 32 && items == 1)
    announced = *reinterpret_cast<::Window*>(data);
  if (data) XFree(data);
  return announced;
}

// The X display and window of an SDL window; false on another display.
bool XWindowOf(SDL_Window* window, Display*& display, ::Window& x_window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  x_window = info.info.x11.window;
  return true;
}

}  // namespace

// The desktop standard's rule: the root window names a window of the manager's, which names itself.
bool WindowManagerRuns(SDL_Window* window) {
  Display* display = nullptr;
  ::Window x_window = 0;
  if (!XWindowOf(window, display, x_window)) return true;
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

// The window's state as the manager keeps it, in the desktop standard's property.
bool ManagerShowsFullScreen(SDL_Window* window) {
  Display* display = nullptr;
  ::Window x_window = 0;
  if (!XWindowOf(window, display, x_window)) return false;
  const Atom state = XInternAtom(display, "_NET_WM_STATE", True);
  const Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (state == None || full == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, bytes_after = 0;
  unsigned char* data = nullptr;
  bool shown = false;
  if (XGetWindowProperty(display, x_window, state, 0, 64, False, XA_ATOM, &type, &format, &items,
                         &bytes_after, &data) == Success &&
      type == XA_ATOM && format == 32) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long index = 0; index < items; ++index) shown = shown || atoms[index] == full;
  }
  if (data) XFree(data);
  return shown;
}

// The standard's request to remove a state: a message to the root window.
void AskManagerToLeaveFullScreen(SDL_Window* window) {
  Display* display = nullptr;
  ::Window x_window = 0;
  if (!XWindowOf(window, display, x_window)) return;
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = x_window;
  message.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = 0;  // remove
  message.xclient.data.l[1] =
      static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
  message.xclient.data.l[3] = 1;  // asked by the application
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &message);
  XFlush(display);
}

}  // namespace pagedit
