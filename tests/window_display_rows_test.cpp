// What the window shows on an X display (run the tests with DISPLAY set to one): the display's
// own copy of the window holds the framebuffer's pixels after every frame, the whole page and
// the changed rows sent alone, at the window's whole scale and shrunk in a small window.
#include <gtest/gtest.h>
// After gtest: the X headers define None, Bool and the like as macros.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "backends/window/window_device.h"

namespace pagedit {
namespace {

// A window manager maps the window in its own time; the display has no picture of it before.
bool WaitUntilViewable(Display* display, Window window) {
  for (int look = 0; look < 200; ++look) {
    XWindowAttributes attributes{};
    XSync(display, False);
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
      return true;
    SDL_Delay(10);
  }
  return false;
}

// The first window pixel where the display's copy of the window differs from the framebuffer,
// as "x,y"; empty where they agree.
std::string FirstPixelTheDisplayDoesNotShow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return "no X window";
  const SDL_Surface* shown = SDL_GetWindowSurface(window);
  if (!shown) return "no framebuffer";
  if (!WaitUntilViewable(info.info.x11.display, info.info.x11.window)) return "never shown";
  XImage* image =
      XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(shown->w),
                static_cast<unsigned>(shown->h), AllPlanes, ZPixmap);
  if (!image) return "no picture of the window";
  std::string first;
  for (int y = 0; y < shown->h && first.empty(); ++y)
    for (int x = 0; x < shown->w && first.empty(); ++x) {
      Uint8 red = 0, green = 0, blue = 0;
      SDL_GetRGB(static_cast<const Uint32*>(shown->pixels)[y * shown->pitch / 4 + x], shown->format,
                 &red, &green, &blue);
      const unsigned long pixel = XGetPixel(image, x, y);
      const bool same = (pixel & image->red_mask) == (image->red_mask / 255 * red) &&
                        (pixel & image->green_mask) == (image->green_mask / 255 * green) &&
                        (pixel & image->blue_mask) == (image->blue_mask / 255 * blue);
      if (!same) first = std::to_string(x) + "," + std::to_string(y);
    }
  XDestroyImage(image);
  return first;
}

class WindowOnXDisplay : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display given";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    device_ = WindowDevice::Open(screen_, error);
    ASSERT_NE(device_, nullptr) << error;
    device_->AtPollPoint();
  }
  void TearDown() override {
    device_.reset();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }

  SDL_Window* Window() const { return SDL_GetWindowFromID(device_->WindowId()); }

  Surface screen_;
  std::unique_ptr<WindowDevice> device_;
};

// Param: the window's width: the page's own, whole on any display a window manager places it on,
// and a smaller one, which shrinks the page so that some screen rows are shown on no window row.
TEST_P(WindowOnXDisplay, TheDisplayShowsEveryRowSent) {
  const int width = GetParam();
  SDL_SetWindowMinimumSize(Window(), 1, 1);
  SDL_SetWindowSize(Window(), width, width * ScreenHeight / ScreenWidth);
  device_->WaitMilliseconds(300);  // the display follows
  screen_.setfillstyle(SOLID_FILL, BLUE);
  screen_.bar(0, 0, ScreenWidth - 1, ScreenHeight - 1);
  device_->WaitMilliseconds(0);
  EXPECT_EQ(FirstPixelTheDisplayDoesNotShow(Window()), "") << "the whole page";
  // Changes at both ends of rows, rows next to each other and rows apart, a mark taken back.
  screen_.putpixel(0, 0, WHITE);
  screen_.putpixel(639, 479, YELLOW);
  screen_.setfillstyle(SOLID_FILL, LIGHTRED);
  screen_.bar(100, 200, 131, 207);
  screen_.bar(600, 209, 639, 211);
  screen_.putpixel(320, 300, WHITE);
  screen_.putpixel(320, 300, BLUE);
  device_->WaitMilliseconds(0);
  EXPECT_EQ(FirstPixelTheDisplayDoesNotShow(Window()), "") << "the changed rows";
  screen_.setwritemode(XOR_PUT);
  screen_.setcolor(WHITE);
  for (int step = 0; step < 3; ++step) {
    screen_.circle(320, 240, 6 + step);
    device_->WaitMilliseconds(0);
    EXPECT_EQ(FirstPixelTheDisplayDoesNotShow(Window()), "") << "a mark, step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowOnXDisplay, ::testing::Values(ScreenWidth, 300));

}  // namespace
}  // namespace pagedit
