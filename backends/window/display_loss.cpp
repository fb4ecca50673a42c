#include "backends/window/display_loss.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace pagedit {
namespace {

// The platform's one seam: the X library calls its handler with no room for a record of ours.
std::function<void()>& LastStep() {
  static std::function<void()> step;
  return step;
}

// Never returns: the X library would end the program once it did. The connection is dead, so
// nothing may touch SDL or X from here, and the end skips the handlers that would (exit's).
[[noreturn]] int DisplayGone(Display* /*display*/) {
  std::fputs("pagedit: the display is gone, so the program ends\n", stderr);
  if (const std::function<void()>& step = LastStep()) {
    try {
      step();
    } catch (...) {
      std::fputs("pagedit: what was left to do before the end failed\n", stderr);
    }
  }
  std::fflush(nullptr);
  std::_Exit(DisplayLostExitCode);
}

}  // namespace

void EndOnDisplayLoss() { XSetIOErrorHandler(DisplayGone); }

void WhenDisplayLost(std::function<void()> last_step) { LastStep() = std::move(last_step); }

}  // namespace pagedit
