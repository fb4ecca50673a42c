// The window's connection to an X display, where it has one. A wait sleeps on the connection's
// socket alone: asking SDL to wait reads the socket again and again, and an idle editor would
// spend most of its time asking the display whether anything happened.
#pragma once

struct SDL_Window;
struct _XDisplay;

namespace pagedit {

class DisplayConnection {
 public:
  explicit DisplayConnection(SDL_Window* window);  // no connection on a display that is not X

  bool Open() const { return display_ != nullptr; }
  // Waits until the display has sent something or the time is up; true when something came (or
  // was read already and waits in the X library). SDL sends its own requests as it makes them.
  bool WaitForEvents(int milliseconds) const;

 private:
  _XDisplay* display_ = nullptr;
};

}  // namespace pagedit
