// The changed rows of a frame sent to an X display straight from the window's framebuffer,
// without waiting for the display. SDL follows every update with a round trip to the display
// (it shares its framebuffer with the display, which must be done reading it); the rows put
// into the connection are the display's own copy at once, so the next frame may be drawn over
// them without asking. An idle editor then sends each frame and sleeps on, never waiting for a
// reply.
#pragma once

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;
struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib names its display so
struct _XGC;       // NOLINT(bugprone-reserved-identifier): and its graphics context

namespace pagedit {

class DisplayRows {
 public:
  explicit DisplayRows(SDL_Window* window);  // sends nothing on a display that is not X
  DisplayRows(const DisplayRows&) = delete;
  DisplayRows& operator=(const DisplayRows&) = delete;
  ~DisplayRows();

  // Sends these rectangles of the window's framebuffer to the display; false when it cannot
  // (no X display, a framebuffer of another shape than 32-bit pixels of the window's own depth),
  // and the caller asks SDL.
  bool Send(const SDL_Surface& framebuffer, const SDL_Rect* rectangles, int count) const;

 private:
  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
  _XGC* context_ = nullptr;
  void* visual_ = nullptr;  // the window's Visual
  int depth_ = 0;
};

}  // namespace pagedit
