// Files dragged onto the window by another program on a real X display (run the tests with
// DISPLAY set to one where a window manager runs): the drag source here speaks the drag-and-drop
// protocol as a file manager does, and the window takes every file of the drop, its addresses
// in either form, and the keyboard after it.
#include <gtest/gtest.h>
// After gtest: the X headers define None, Bool and the like as macros.
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/window/window_device.h"
#include "backends/window/window_manager.h"

namespace pagedit {
namespace {

// The source's side of the protocol, on a connection of its own, with a small window of its own
// that holds the keyboard before the drop.
class DragSource {
 public:
  DragSource() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 100, 100, 0, 0, 0);
    XSelectInput(display_, window_, StructureNotifyMask);
    XMapWindow(display_, window_);
    XFlush(display_);
  }
  ~DragSource() {
    if (!display_) return;
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  bool Open() const { return display_ != nullptr; }

  // Takes the keyboard as a window the user clicked would.
  void TakeFocus() {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window_;
    message.xclient.message_type = Atom("_NET_ACTIVE_WINDOW");
    message.xclient.format = 32;
    message.xclient.data.l[0] = 2;  // a pager's request: no focus stealing rules apply
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XFlush(display_);
  }

  void Enter(::Window target) {
    Send(target, "XdndEnter", 5L << 24, static_cast<long>(Atom("text/uri-list")));
  }
  void Position(::Window target, int x, int y) {
    Send(target, "XdndPosition", 0, (static_cast<long>(x) << 16) | y, CurrentTime,
         static_cast<long>(Atom("XdndActionCopy")));
  }
  void Drop(::Window target, std::string uri_list) {
    uri_list_ = std::move(uri_list);
    XSetSelectionOwner(display_, Atom("XdndSelection"), window_, CurrentTime);
    Send(target, "XdndDrop", 0, CurrentTime);
  }
  // Answers the target's requests; true once it said the drop is finished.
  bool Answer() {
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == ClientMessage && event.xclient.message_type == Atom("XdndFinished"))
        return true;
      if (event.type == SelectionRequest) GiveSelection(event.xselectionrequest);
    }
    return false;
  }

 private:
  ::Atom Atom(const char* name) const { return XInternAtom(display_, name, False); }

  void Send(::Window target, const char* type, long l1 = 0, long l2 = 0, long l3 = 0, long l4 = 0) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = target;
    message.xclient.message_type = Atom(type);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(window_);
    message.xclient.data.l[1] = l1;
    message.xclient.data.l[2] = l2;
    message.xclient.data.l[3] = l3;
    message.xclient.data.l[4] = l4;
    XSendEvent(display_, target, False, NoEventMask, &message);
    XFlush(display_);
  }

  void GiveSelection(const XSelectionRequestEvent& request) {
    XChangeProperty(display_, request.requestor, request.property, request.target, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(uri_list_.data()),
                    static_cast<int>(uri_list_.size()));
    XEvent notify{};
    notify.xselection.type = SelectionNotify;
    notify.xselection.requestor = request.requestor;
    notify.xselection.selection = request.selection;
    notify.xselection.target = request.target;
    notify.xselection.property = request.property;
    notify.xselection.time = request.time;
    XSendEvent(display_, request.requestor, False, NoEventMask, &notify);
    XFlush(display_);
  }

  Display* display_;
  ::Window window_ = 0;
  std::string uri_list_;
};

TEST(WindowDropFromAnotherProgram, EveryFileIsTakenAndTheWindowTakesTheKeyboard) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display given";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  Surface screen;
  std::string error;
  auto device = WindowDevice::Open(screen, error);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_NE(device, nullptr) << error;
  SDL_Window* window = SDL_GetWindowFromID(device->WindowId());
  const bool manager = WindowManagerRuns(window);
  DragSource source;
  ASSERT_TRUE(source.Open());
  device->AtPollPoint();
  device->WaitMilliseconds(300);  // the window is shown
  if (manager) {
    source.TakeFocus();
    device->WaitMilliseconds(300);
    ASSERT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS, 0u)
        << "the source did not take the keyboard";
  }

  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  source.Enter(info.info.x11.window);
  source.Position(info.info.x11.window, x + 100, y + 100);
  device->WaitMilliseconds(50);
  source.Answer();
  source.Drop(info.info.x11.window,
              "file:///tmp/first%20page.vrn\r\nfile://localhost/tmp/%C3%81d%C3%A1m.bmp\r\n");
  bool finished = false;
  for (int wait = 0; wait < 100 && !finished; ++wait) {
    device->WaitMilliseconds(10);
    finished = source.Answer();
  }
  ASSERT_TRUE(finished);
  // Watched as it comes: on a display shared with other tests a new window may take it after.
  bool focused = false;
  for (int wait = 0; wait < 50 && !focused; ++wait) {
    device->WaitMilliseconds(10);
    focused = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
  }
  device->AtPollPoint();

  std::vector<std::string> dropped;
  while (auto command = device->EditorCommands().Take())
    if (command->Kind == EditorCommandKind::DropFile) dropped.push_back(command->Path);
  std::sort(dropped.begin(),
            dropped.end());  // SDL hands on its own addresses after the display's news
  EXPECT_EQ(dropped, (std::vector<std::string>{"/tmp/first page.vrn", "/tmp/Ádám.bmp"}));
  if (manager) {
    EXPECT_TRUE(focused);
  }
}

}  // namespace
}  // namespace pagedit
