// F11 in the window: full screen shows the whole page centred, and F11 again gives the window
// back its place. On an X display without a window manager (run the tests with DISPLAY set to
// one) the window covers the display itself; the X server's own geometry is checked there. With
// DISPLAY set to one where a manager runs, F11 and the manager's own full screen agree.
#include <gtest/gtest.h>
// After gtest: the X headers define None, Bool and the like as macros.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <string>

#include "backends/window/frame_presenter.h"
#include "backends/window/window_device.h"
#include "backends/window/window_manager.h"

namespace pagedit {
namespace {

struct Geometry {
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool operator==(const Geometry&) const = default;
};

std::string Shown(const Geometry& geometry) {
  return std::to_string(geometry.Width) + "x" + std::to_string(geometry.Height) + "+" +
         std::to_string(geometry.X) + "+" + std::to_string(geometry.Y);
}

class FullScreenTest : public ::testing::Test {
 protected:
  void Open(const char* driver) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    std::string error;
    device_ = WindowDevice::Open(screen_, error);
    ASSERT_NE(device_, nullptr) << error;
    device_->AtPollPoint();
    screen_.setfillstyle(SOLID_FILL, 4);  // red page, white corners
    screen_.bar(0, 0, ScreenWidth - 1, ScreenHeight - 1);
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}})
      screen_.putpixel(x, y, 15);
    device_->WaitMilliseconds(1);
  }
  void TearDown() override {
    device_.reset();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }

  SDL_Window* Window() const { return SDL_GetWindowFromID(device_->WindowId()); }

  void PressF11() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event event{};
      event.type = type;
      event.key.windowID = device_->WindowId();
      event.key.keysym.sym = SDLK_F11;
      event.key.keysym.scancode = SDL_SCANCODE_F11;
      ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    device_->WaitMilliseconds(300);  // the display follows
    device_->WaitMilliseconds(1);
  }

  // Where the framebuffer says the window is, as SDL knows it.
  Geometry Framebuffer() const {
    Geometry geometry;
    SDL_GetWindowPosition(Window(), &geometry.X, &geometry.Y);
    SDL_Surface* shown = SDL_GetWindowSurface(Window());
    if (shown) geometry.Width = shown->w, geometry.Height = shown->h;
    return geometry;
  }

  // The whole page centred in the framebuffer: its white corners where the placement puts them.
  void ExpectWholePageCentred() const {
    SDL_Surface* shown = SDL_GetWindowSurface(Window());
    ASSERT_NE(shown, nullptr);
    const PagePlacement place = PlacePage(shown->w, shown->h);
    EXPECT_EQ(place.Left, (shown->w - place.Width) / 2);
    auto pixel = [&](int x, int y) {
      Uint8 red = 0, green = 0, blue = 0;
      SDL_GetRGB(static_cast<const Uint32*>(shown->pixels)[y * shown->pitch / 4 + x], shown->format,
                 &red, &green, &blue);
      return std::uint32_t{red} << 16 | green << 8 | blue;
    };
    EXPECT_EQ(pixel(place.Left, place.Top), 0xFFFFFFu);
    EXPECT_EQ(pixel(place.Left + place.Width - 1, place.Top + place.Height - 1), 0xFFFFFFu);
    EXPECT_EQ(pixel(place.Left + place.Width / 2, place.Top + place.Height / 2), 0xAA0000u);
  }

  Surface screen_;
  std::unique_ptr<WindowDevice> device_;
};

TEST_F(FullScreenTest, F11ShowsTheWholePageAndF11AgainGivesTheWindowBack) {
  Open("offscreen");
  const Geometry windowed = Framebuffer();
  PressF11();
  EXPECT_NE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN, 0u);
  ExpectWholePageCentred();
  PressF11();
  EXPECT_EQ(Framebuffer().Width, windowed.Width);
  EXPECT_EQ(Framebuffer().Height, windowed.Height);
  ExpectWholePageCentred();
}

// The X server's word on the window's place.
Geometry RealGeometry(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  Geometry geometry;
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return geometry;
  XWindowAttributes attributes;
  XSync(info.info.x11.display, False);
  XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes);
  ::Window child;
  XTranslateCoordinates(info.info.x11.display, info.info.x11.window, attributes.root, 0, 0,
                        &geometry.X, &geometry.Y, &child);
  geometry.Width = attributes.width;
  geometry.Height = attributes.height;
  return geometry;
}

TEST_F(FullScreenTest, WithoutAWindowManagerTheWindowCoversTheDisplayItself) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display given";
  Open("x11");
  if (WindowManagerRuns(Window())) GTEST_SKIP() << "a window manager runs on " << display;
  const Geometry windowed = RealGeometry(Window());
  SDL_Rect bounds;
  ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(Window()), &bounds), 0);
  PressF11();
  const Geometry covering = RealGeometry(Window());
  EXPECT_EQ(covering, (Geometry{bounds.x, bounds.y, bounds.w, bounds.h})) << Shown(covering);
  EXPECT_EQ(Framebuffer(), covering) << Shown(Framebuffer());
  ExpectWholePageCentred();
  PressF11();
  EXPECT_EQ(RealGeometry(Window()), windowed) << Shown(RealGeometry(Window()));
  EXPECT_EQ(Framebuffer(), windowed) << Shown(Framebuffer());
  ExpectWholePageCentred();
}

// What a panel or the manager's own key does: asks the manager, as the desktop standard says,
// to add states to the window (or remove them: action 0).
void AskManager(SDL_Window* window, long action, const char* state,
                const char* second_state = nullptr) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
  Display* display = info.info.x11.display;
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = info.info.x11.window;
  message.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = action;
  message.xclient.data.l[1] = static_cast<long>(XInternAtom(display, state, False));
  message.xclient.data.l[2] =
      second_state ? static_cast<long>(XInternAtom(display, second_state, False)) : 0;
  message.xclient.data.l[3] = 2;  // a pager's request
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &message);
  XFlush(display);
}

TEST_F(FullScreenTest, F11AndTheManagersFullScreenAgree) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display given";
  Open("x11");
  if (!WindowManagerRuns(Window())) GTEST_SKIP() << "no window manager runs on " << display;
  const Geometry windowed = RealGeometry(Window());
  AskManager(Window(), 1, "_NET_WM_STATE_FULLSCREEN");
  device_->WaitMilliseconds(300);
  ASSERT_TRUE(ManagerShowsFullScreen(Window()));
  PressF11();  // once leaves the manager's full screen
  EXPECT_FALSE(ManagerShowsFullScreen(Window()));
  EXPECT_EQ(RealGeometry(Window()), windowed) << Shown(RealGeometry(Window()));

  AskManager(Window(), 1, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
  device_->WaitMilliseconds(300);
  ASSERT_NE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_MAXIMIZED, 0u);
  const Geometry maximised = RealGeometry(Window());
  PressF11();
  EXPECT_TRUE(ManagerShowsFullScreen(Window()));
  ExpectWholePageCentred();
  PressF11();
  EXPECT_FALSE(ManagerShowsFullScreen(Window()));
  EXPECT_NE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_MAXIMIZED, 0u);
  EXPECT_EQ(RealGeometry(Window()), maximised) << Shown(RealGeometry(Window()));
}

}  // namespace
}  // namespace pagedit
