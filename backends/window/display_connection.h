// The window's connection to an X display, where it has one. A wait sleeps on the connection's
// socket alone: asking SDL to wait reads the socket again and again, and an idle editor would
// spend most of its time asking the display whether anything happened. The display's own events
// also tell what SDL does not: whether AltGr is held, and the dropped files SDL leaves out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;
struct SDL_SysWMmsg;
struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib names its display so

namespace pagedit {

class DisplayConnection {
 public:
  explicit DisplayConnection(SDL_Window* window);  // no connection on a display that is not X

  bool Open() const { return display_ != nullptr; }
  // Waits until the display has sent something or the time is up; true when something came (or
  // was read already and waits in the X library). SDL sends its own requests as it makes them.
  bool WaitForEvents(int milliseconds) const;

  // Takes note of one of the display's events; returns the files of a drop that SDL leaves out.
  std::vector<std::string> Follow(const SDL_SysWMmsg& message);
  // Whether the key that the layout makes its third-character shift (AltGr) is down.
  bool AltGrHeld() const { return alt_gr_held_; }
  void ForgetHeldKeys() { alt_gr_held_ = false; }

 private:
  std::vector<std::string> DroppedFilesLeftOut(unsigned long window, unsigned long property) const;

  _XDisplay* display_ = nullptr;
  unsigned long drop_selection_ = 0, uri_list_ = 0;  // atoms
  bool alt_gr_held_ = false;
};

// The path of a file:// address on this machine that names it localhost, with its %-escapes
// decoded; nothing for any other address. SDL takes file:/// and the machine's own name only.
std::optional<std::string> LocalhostFilePath(std::string_view uri);

}  // namespace pagedit
