/*
 * Puts rectangles of a 32-bit framebuffer into an X window through Xlib. The constructor takes the
 * display, visual and depth from SDL and makes a graphics context only for a window it can serve;
 * a null context then makes every send return false. Each send wraps the caller's pixels in an
 * XImage without copying them first.
 */
#include "backends/window/display_rows.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace pagedit {
namespace {

// 32-bit pixels in this machine's byte order, as SDL lays out the framebuffer it makes for the
// window's visual; Xlib swaps them for a display of the other order.
bool DescribeFramebuffer(const SDL_Surface& framebuffer, Visual* visual, int depth, XImage& image) {
  const SDL_PixelFormat& format = *framebuffer.format;
  // XPutImage converts no colours, so the masks must match the visual's exactly.
  if (format.BytesPerPixel != 4 || !framebuffer.pixels || format.Rmask != visual->red_mask ||
      format.Gmask != visual->green_mask || format.Bmask != visual->blue_mask)
    return false;
  image = XImage{};
  image.width = framebuffer.w;
  image.height = framebuffer.h;
  image.format = ZPixmap;
  image.data = static_cast<char*>(framebuffer.pixels);
  image.byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = image.byte_order;
  image.bitmap_pad = 32;
  image.depth = depth;
  // The pitch, not 4 * width, because rows may end in padding.
  image.bytes_per_line = framebuffer.pitch;
  image.bits_per_pixel = 32;
  image.red_mask = visual->red_mask;
  image.green_mask = visual->green_mask;
  image.blue_mask = visual->blue_mask;
  return XInitImage(&image) != 0;
}

}  // namespace

DisplayRows::DisplayRows(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version before it fills in the rest.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) ||
      !attributes.visual ||
      (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor) ||
      (attributes.depth != 24 && attributes.depth != 32))
    return;
  display_ = info.info.x11.display;
  window_ = info.info.x11.window;
  context_ = XCreateGC(display_, window_, 0, nullptr);
  visual_ = attributes.visual;
  depth_ = attributes.depth;
}

DisplayRows::~DisplayRows() {
  // Needs the display still open, so this must run before SDL's video is shut down.
  if (context_) XFreeGC(display_, context_);
}

bool DisplayRows::Send(const SDL_Surface& framebuffer, const SDL_Rect* rectangles,
                       int count) const {
  // Described anew for each call, since a resize can replace the framebuffer.
  XImage image;
  if (!context_ || !DescribeFramebuffer(framebuffer, static_cast<Visual*>(visual_), depth_, image))
    return false;
  for (int index = 0; index < count; ++index) {
    const SDL_Rect& sent = rectangles[index];
    XPutImage(display_, window_, context_, &image, sent.x, sent.y, sent.x, sent.y,
              static_cast<unsigned>(sent.w), static_cast<unsigned>(sent.h));
  }
  // Without this the requests could linger in Xlib's output buffer.
  XFlush(display_);
  return true;
}

}  // namespace pagedit
