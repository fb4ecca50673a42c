/*
 * Finds the X connection behind an SDL window and sleeps on its socket. Off X the pointer stays
 * null, so Open must be true before WaitForEvents is called.
 */
#include "platform/window/display_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

namespace pagedit {

DisplayConnection::DisplayConnection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) display_ = info.info.x11.display;
}

bool DisplayConnection::WaitForEvents(int milliseconds) const {
  // Events already read into the queue would not wake poll.
  if (XQLength(display_) > 0) return true;
  pollfd socket{.fd = ConnectionNumber(display_), .events = POLLIN, .revents = 0};
  return poll(&socket, 1, milliseconds) > 0;
}

}  // namespace pagedit
