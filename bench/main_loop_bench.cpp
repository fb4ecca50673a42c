// One idle pass of the main loop in script mode: no key, no mouse movement; the waits return
// at once on the virtual clock, so what is measured is the pass's own work. Beside it a pass of
// the left button held on the page in picture mode with no picture file, which ends early: the
// first pass of the press looks for the file and says it is missing, the later ones do not.
#include <benchmark/benchmark.h>

#include "bench/bench_editor.h"
#include "pc/key_codes.h"

namespace pagedit {
namespace {

void BM_IdlePass(benchmark::State& run) {
  BenchEditor editor;
  for (auto _ : run) benchmark::DoNotOptimize(editor.Pass());
}
BENCHMARK(BM_IdlePass);

// range(0) 1: both grid lines shown, which a look for the picture takes off and puts back.
void BM_HeldPressOnMissingPicture(benchmark::State& run) {
  BenchEditor editor;
  if (run.range(0) == 1) {
    editor.device.Keyboard().PushKey(
        {ExtendedKeyPrefix, ScanCode::F3, ExtendedKeyPrefix, ScanCode::F4});
    for (int key = 0; key < 2; ++key)
      if (editor.Pass() == PassEnd::LoopHead) RunLoopHead(editor.state);
  }
  editor.state.Documents.PictureMode = PictureStamping;
  editor.state.Documents.PictureButtonCount = 1;
  editor.state.Documents.FileName = "no-such-picture";
  editor.MouseTo(320, 240);
  editor.device.Mouse().Press(MouseButton::Left);
  for (auto _ : run)
    if (editor.Pass() == PassEnd::LoopHead) RunLoopHead(editor.state);
  run.SetLabel(run.range(0) == 1 ? "grid lines shown" : "grid lines hidden");
}
BENCHMARK(BM_HeldPressOnMissingPicture)->Arg(0)->Arg(1);

}  // namespace
}  // namespace pagedit
