// The drawing passes at their heaviest: each tool's blinking outline, a block copy and paste,
// and a brush stroke down the whole canvas. The waits return at once on the virtual clock, so
// what is measured is the drawing itself.
#include <benchmark/benchmark.h>

#include "bench/bench_editor.h"
#include "drawing/block_copy.h"
#include "drawing/paint_tools.h"
#include "drawing/tools/line_tool.h"
#include "drawing/tools/round_brush.h"

namespace pagedit {
namespace {

// Brushes show their outline at rest; figures while dragged with the left button, here from
// the top-left of the canvas to its bottom-right, the largest outline each can have. Brushes
// at their largest size, 300.
void BM_PassWithToolPreview(benchmark::State& run) {
  BenchEditor editor;
  const auto tool = static_cast<std::int16_t>(run.range(0));
  editor.state.Paint.ToolMode = tool;
  editor.state.Paint.BrushWidth = editor.state.Paint.BrushHeight = 300;
  if (tool >= ToolModeOf(LineTool)) {
    editor.MouseTo(20, 42);
    editor.device.Mouse().Press(MouseButton::Left);
    editor.Pass();
  }
  editor.MouseTo(620, 450);
  for (auto _ : run) benchmark::DoNotOptimize(editor.Pass());
}
BENCHMARK(BM_PassWithToolPreview)->DenseRange(1, 5)->ArgName("tool");

// The copy of a selection and one paste of it, as CaptureBlock and Ctrl+V make them. 600 x 600
// is the size of the mouse window; the largest block a selection inside it reaches is 313 x 321.
void BM_CopyAndPasteBlock(benchmark::State& run) {
  BenchEditor editor;
  EditorState& state = editor.state;
  const auto width = static_cast<std::int16_t>(run.range(0)),
             height = static_cast<std::int16_t>(run.range(1));
  for (auto _ : run) {
    state.Hits.CanvasState = HitInside;
    state.Block.SelectionActive = true;
    state.Block.SelectionStartX = 16;
    state.Block.SelectionStartY = 0;
    state.Block.PointerCellX = static_cast<std::int16_t>(23 + width);  // the block from (20, 1)
    state.Block.PointerCellY = static_cast<std::int16_t>(height - 1);
    CaptureBlock(state);
    state.Block.PointerCellX = 24;
    state.Block.PointerCellY = 30;
    PasteBlock(state);
    benchmark::DoNotOptimize(state.Block.BlockImage.data());
  }
}
BENCHMARK(BM_CopyAndPasteBlock)->Args({600, 600})->Args({313, 321});

// One stroke of the round brush from the top of the canvas to its bottom, a dab per pass, the
// mouse one pixel further down each pass.
void BM_RoundBrushStroke(benchmark::State& run) {
  BenchEditor editor;
  editor.state.Paint.ToolMode = ToolModeOf(RoundBrush);
  editor.state.Paint.BrushWidth = editor.state.Paint.BrushHeight =
      static_cast<std::int16_t>(run.range(0));
  constexpr int Top = 42, Bottom = 453;
  for (auto _ : run) {
    editor.device.Mouse().Press(MouseButton::Left);
    for (int y = Top; y <= Bottom; ++y) {
      editor.MouseTo(320, y);
      benchmark::DoNotOptimize(editor.Pass());
    }
    editor.device.Mouse().Release(MouseButton::Left);
    editor.Pass();
  }
  constexpr double PassesPerStroke = Bottom - Top + 2;
  run.counters["pass"] = benchmark::Counter(
      PassesPerStroke, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoundBrushStroke)->Arg(19)->Arg(300)->ArgName("brush")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pagedit
