/*
 * Reaches through an SDL window to the Xlib connection beneath it. Off X11 the constructor leaves
 * the display null and Follow ignores what it is given, while WaitForEvents uses the display
 * unchecked and needs Open() to be true. On X11 the constructor also switches on SDL's system
 * messages, which carry the raw events that Follow expects. A finished drop goes from Follow to
 * DroppedFilesLeftOut, which reads the address list from the window's property and has
 * LocalhostFilePath turn each line into a path or pass it over.
 */
#include "backends/window/display_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>

#include "backends/window/display_loss.h"

namespace pagedit {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() &&
         std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

int HexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  const int lower = std::tolower(static_cast<unsigned char>(digit));
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// A machine named localhost (or so beginning) has its localhost addresses taken by SDL already.
bool SdlTakesLocalhost() {
  // One byte is held back and the array starts zeroed, so a name that fills it still ends in a
  // zero.
  char name[256] = {};
  return gethostname(name, sizeof name - 1) == 0 && std::string_view(name).starts_with("localhost");
}

}  // namespace

std::optional<std::string> LocalhostFilePath(std::string_view uri) {
  constexpr std::string_view Prefix = "file://localhost/";
  if (!StartsWithIgnoringCase(uri, Prefix)) return std::nullopt;
  std::string path = "/";
  for (std::size_t at = Prefix.size(); at < uri.size(); ++at) {
    if (uri[at] != '%') {
      path += uri[at];
      continue;
    }
    // Both digits must lie inside the address, so one that ends in "%4" is refused. With "%20",
    // high is 2 and low is 0, which gives 32, a space.
    const int high = at + 2 < uri.size() ? HexDigit(uri[at + 1]) : -1;
    const int low = high >= 0 ? HexDigit(uri[at + 2]) : -1;
    if (low < 0 || (high == 0 && low == 0)) return std::nullopt;  // no file is named so
    path += static_cast<char>(high << 4 | low);
    at += 2;
  }
  return path;
}

DisplayConnection::DisplayConnection(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the version from the structure before filling it, so it must be set first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  display_ = info.info.x11.display;
  EndOnDisplayLoss();
  drop_selection_ = XInternAtom(display_, "XdndSelection", False);
  uri_list_ = XInternAtom(display_, "text/uri-list", False);
  // SDL leaves these messages off by default.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool DisplayConnection::WaitForEvents(int milliseconds) const {
  // Events already read into Xlib's queue no longer show on the socket, and poll would sleep
  // although they are waiting.
  if (XQLength(display_) > 0) return true;
  pollfd socket{.fd = ConnectionNumber(display_), .events = POLLIN, .revents = 0};
  return poll(&socket, 1, milliseconds) > 0;
}

std::vector<std::string> DisplayConnection::Follow(const SDL_SysWMmsg& message) {
  if (!display_ || message.subsystem != SDL_SYSWM_X11) return {};
  XEvent event = message.msg.x11.event;
  if (event.type == KeyPress || event.type == KeyRelease) {
    const KeySym key = XLookupKeysym(&event.xkey, 0);
    if (key == XK_ISO_Level3_Shift || key == XK_Mode_switch) alt_gr_held_ = event.type == KeyPress;
    return {};
  }
  // A property of None means that the conversion failed and there is no list to read.
  if (event.type == SelectionNotify && event.xselection.selection == drop_selection_ &&
      event.xselection.target == uri_list_ && event.xselection.property != None &&
      !SdlTakesLocalhost())
    return DroppedFilesLeftOut(event.xselection.requestor, event.xselection.property);
  return {};
}

// The dropped addresses are lines of the selection that SDL read into the window's property.
std::vector<std::string> DisplayConnection::DroppedFilesLeftOut(unsigned long window,
                                                                unsigned long property) const {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, bytes_after = 0;
  unsigned char* data = nullptr;
  std::vector<std::string> files;
  if (XGetWindowProperty(display_, window, property, 0, LONG_MAX / 4, False, AnyPropertyType, &type,
                         &format, &items, &bytes_after, &data) == Success &&
      data && format == 8) {
    const std::string_view list(reinterpret_cast<const char*>(data), items);
    for (std::size_t start = 0; start < list.size();) {
      std::size_t end = list.find('\n', start);
      if (end == std::string_view::npos) end = list.size();
      std::string_view line = list.substr(start, end - start);
      // The lines of a text/uri-list end in CRLF.
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (auto path = LocalhostFilePath(line)) files.push_back(std::move(*path));
      start = end + 1;
    }
  }
  // Data may have been returned in a format passed over above, so it is freed outside that branch.
  if (data) XFree(data);
  return files;
}

}  // namespace pagedit
