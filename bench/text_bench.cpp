// The costliest text steps: a flow search or End over a page full of ink, which run to their
// bound within one pass, and one typed character in insert mode on a full row (the key event
// and the loop head after it).
#include <benchmark/benchmark.h>

#include "bench/bench_editor.h"
#include "editor/home_values.h"
#include "editor/pointer.h"
#include "loop/key_table.h"
#include "text/text_flow.h"

namespace pagedit {
namespace {

struct StartedEditor : BenchEditor {
  void InkEverywhere() {
    ErasePointer(state);
    screen.setfillstyle(SOLID_FILL, 5);
    screen.bar(0, 0, screen.getmaxx(), screen.getmaxy());
    DrawPointer(state);
  }

  void PlaceCursor(std::int16_t x, std::int16_t y) { state.Text.TextCursor = {x, y, 1, x}; }
};

// Every cell ahead is taken: the search tests all 42 rows of cells and stops at the bound.
void BM_FlowAroundOverInkEverywhere(benchmark::State& run) {
  StartedEditor editor;
  editor.InkEverywhere();
  for (auto _ : run) {
    editor.PlaceCursor(HomeLineStartX, FirstRowY);
    editor.state.Text.FlowMode = FlowAroundInk;
    FlowStep(editor.state);
  }
}
BENCHMARK(BM_FlowAroundOverInkEverywhere);

void BM_EndOverInkEverywhere(benchmark::State& run) {
  StartedEditor editor;
  editor.InkEverywhere();
  for (auto _ : run) {
    editor.PlaceCursor(HomeLineStartX, FirstRowY);
    FindFreeCell(editor.state);
  }
}
BENCHMARK(BM_EndOverInkEverywhere);

// A cursor driven as far above the page as the 16-bit Y goes: reads there give the background
// number, ink, so the search crosses some 3300 rows before it reaches the bound.
void BM_FlowAroundFromFarAboveThePage(benchmark::State& run) {
  StartedEditor editor;
  editor.InkEverywhere();
  for (auto _ : run) {
    editor.PlaceCursor(HomeLineStartX, -32767);
    editor.state.Text.FlowMode = FlowAroundInk;
    FlowStep(editor.state);
  }
}
BENCHMARK(BM_FlowAroundFromFarAboveThePage);

// The row holds 77 characters; each key pushes the whole band one cell right.
void BM_TypedCharacterInInsertModeOnAFullRow(benchmark::State& run) {
  StartedEditor editor;
  editor.screen.setcolor(12);
  for (int x = HomeLineStartX; x <= 621; x += 8) editor.screen.outtextxy(x, FirstRowY, "H");
  for (auto _ : run) {
    editor.PlaceCursor(HomeLineStartX, FirstRowY);
    editor.device.Keyboard().Push('H');
    benchmark::DoNotOptimize(DispatchKey(editor.state));
    RunLoopHead(editor.state);
  }
}
BENCHMARK(BM_TypedCharacterInInsertModeOnAFullRow);

}  // namespace
}  // namespace pagedit
