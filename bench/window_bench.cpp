// The window backend's cost per frame: converting a whole page of colour numbers to pixels, and
// converting, uploading and presenting changed rows through an offscreen window. What the idle
// window costs beside another program is measured by tools/measure_idle.sh.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backends/window/frame_presenter.h"
#include "backends/window/window_device.h"
#include "pc/surface.h"

namespace pagedit {
namespace {

void DrawSomething(Surface& screen) {
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; x += 3) screen.putpixel(x, y, (x / 7 + y / 5) & 15);
}

void BM_ConvertFullFrame(benchmark::State& state) {
  Surface screen;
  DrawSomething(screen);
  std::vector<std::uint32_t> pixels(ScreenWidth * ScreenHeight);
  for (auto _ : state) {
    screen.setbkcolor(0);  // new colours: every row converts
    benchmark::DoNotOptimize(ConvertChangedRows(screen, pixels));
    screen.ForgetChanges();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ConvertFullFrame)->Unit(benchmark::kMicrosecond);

// A window showing something drawn on the screen; nothing, and the benchmark skipped, without one.
std::unique_ptr<WindowDevice> OpenWindowOn(Surface& screen, benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // a display can still be chosen from outside
  DrawSomething(screen);
  std::string error;
  auto device = WindowDevice::Open(screen, error);
  if (!device) state.SkipWithError(("no window: " + error).c_str());
  return device;
}

// Arg 0: how many rows changed since the last frame (a line of text is 8; 480 is a new page);
// arg 1: the window's width, 0 for the size it opens with (the page shrinks in a narrower one).
void BM_PresentFrame(benchmark::State& state) {
  Surface screen;
  auto device = OpenWindowOn(screen, state);
  if (!device) return;
  if (const int width = static_cast<int>(state.range(1)); width > 0) {
    SDL_Window* window = SDL_GetWindowFromID(device->WindowId());
    SDL_SetWindowMinimumSize(window, 1, 1);
    SDL_SetWindowSize(window, width, width * ScreenHeight / ScreenWidth);
  }
  const int rows = static_cast<int>(state.range(0));
  int colour = 0;
  for (auto _ : state) {
    colour = (colour + 1) & 15;
    screen.setfillstyle(SOLID_FILL, colour);
    screen.bar(0, 0, ScreenWidth - 1, rows - 1);
    device->WaitMilliseconds(0);
  }
}
BENCHMARK(BM_PresentFrame)
    ->ArgsProduct({{8, ScreenHeight}, {0, 400}})
    ->Unit(benchmark::kMicrosecond);

// An idle pass's frame: the blinking mark drawn and taken back (rows marked, nothing to send),
// or drawn (its rows sent).
void BM_PresentBlink(benchmark::State& state) {
  Surface screen;
  auto device = OpenWindowOn(screen, state);
  if (!device) return;
  const bool taken_back = state.range(0) != 0;
  screen.setwritemode(XOR_PUT);
  screen.setcolor(15);
  for (auto _ : state) {
    screen.circle(100, 100, 6);
    if (taken_back) screen.circle(100, 100, 6);
    device->WaitMilliseconds(0);
  }
  state.SetLabel(taken_back ? "drawn and taken back" : "drawn");
}
BENCHMARK(BM_PresentBlink)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pagedit
