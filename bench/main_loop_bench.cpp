// One idle pass of the main loop in script mode: no key, no mouse movement; the waits return
// at once on the virtual clock, so what is measured is the pass's own work.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/script/script_device.h"
#include "loop/main_loop.h"
#include "loop/startup.h"

namespace pagedit {
namespace {

void BM_IdlePass(benchmark::State& run) {
  std::string error;
  auto script = ParseScript("passes 2000000000\n", "bench", error);
  Surface screen;
  ScriptDevice device(screen, std::move(*script));
  EditorState state(screen, device);
  StartupOptions options;
  options.SpriteFile = PAGEDIT_ASSETS_DIR "/wk2.bmp";
  StartUp(state, options);
  RunLoopHead(state);
  for (auto _ : run) {
    device.AtPollPoint();
    benchmark::DoNotOptimize(RunPass(state));
  }
}
BENCHMARK(BM_IdlePass);

}  // namespace
}  // namespace pagedit
