// The undo steps: what filing a step costs after a pass that typed a key, and after a pass that
// changed the whole page (NEW or LOAD VRN of the worst-case page, every pixel a run of its own);
// then one undo followed by one redo of such a full-page step, by the step taker alone and as
// two turns of the session, which also holds every row to the saved page. Then what the session
// adds to a pass: the same passes bare (RunPass at the poll point, as the main loop runs them)
// and as turns of the session, idle and with the left button held still on the page with the
// round brush, which paints its dab again in every pass; the session's cost per pass is the
// ratio of the two. Last, the keeping of the worst-case page on the disk, as every 30 s of
// editing keeps it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "bench/bench_editor.h"
#include "pc/key_codes.h"
#include "session/editing_session.h"
#include "session/page_view.h"
#include "session/recovery_files.h"
#include "session/step_taker.h"

namespace pagedit {
namespace {

void DrawCheckerPage(Surface& screen, int phase) {
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) screen.putpixel(x, y, 1 + (x + y + phase) % 2);
}

// Overwrite mode; A and H take turns in the first cell, Enter and Up bring the cursor back.
void BM_StepAfterTypedKey(benchmark::State& run) {
  BenchEditor editor;
  editor.device.Keyboard().PushKey({ExtendedKeyPrefix, ScanCode::Insert});
  editor.Pass();
  StepTaker steps(editor.state);
  steps.Start();
  bool letter_a = true;
  for (auto _ : run) {
    run.PauseTiming();
    editor.device.Keyboard().Push(CharacterCode::Enter);
    editor.device.Keyboard().PushKey({ExtendedKeyPrefix, ScanCode::Up});
    for (int pass = 0; pass < 2; ++pass) {
      steps.PassBegins();
      if (editor.Pass() == PassEnd::LoopHead) RunLoopHead(editor.state);
      steps.PassEnded();
    }
    editor.device.Keyboard().Push(letter_a ? 'A' : 'H');
    letter_a = !letter_a;
    steps.PassBegins();
    if (editor.Pass() == PassEnd::LoopHead) RunLoopHead(editor.state);
    run.ResumeTiming();
    benchmark::DoNotOptimize(steps.PassEnded());
    steps.CloseStep();
  }
  run.SetLabel(std::to_string(steps.History().UndoCount()) + " steps held");
}
BENCHMARK(BM_StepAfterTypedKey)->Unit(benchmark::kMicrosecond);

void BM_StepAfterFullPage(benchmark::State& run) {
  BenchEditor editor;
  StepTaker steps(editor.state);
  steps.Start();
  int phase = 0;
  for (auto _ : run) {
    run.PauseTiming();
    steps.PassBegins();
    DrawCheckerPage(editor.screen, phase++);
    run.ResumeTiming();
    benchmark::DoNotOptimize(steps.PassEnded());
    steps.CloseStep();
  }
  run.SetLabel(std::to_string(steps.History().UndoCount()) + " steps held, " +
               std::to_string(steps.History().Bytes() >> 20) + " MB");
}
BENCHMARK(BM_StepAfterFullPage)->Unit(benchmark::kMicrosecond);

void BM_UndoThenRedoOfFullPage(benchmark::State& run) {
  BenchEditor editor;
  StepTaker steps(editor.state);
  steps.Start();
  steps.PassBegins();
  DrawCheckerPage(editor.screen, 0);
  steps.PassEnded();
  steps.CloseStep();
  for (auto _ : run) {
    benchmark::DoNotOptimize(steps.Undo());
    benchmark::DoNotOptimize(steps.Redo());
  }
  run.SetLabel("one undo and one redo");
}
BENCHMARK(BM_UndoThenRedoOfFullPage)->Unit(benchmark::kMicrosecond);

void BM_UndoThenRedoTurnsOfFullPage(benchmark::State& run) {
  BenchEditor editor;
  EditingSession session(editor.state, SessionOptions{});
  session.Begin();
  PassEnd next = session.RunTurn(PassEnd::PollPoint);
  DrawCheckerPage(editor.screen, 0);
  next = session.RunTurn(next);
  for (auto _ : run) {
    editor.device.EditorCommands().Push({EditorCommandKind::Undo});
    next = session.RunTurn(next);
    editor.device.EditorCommands().Push({EditorCommandKind::Redo});
    benchmark::DoNotOptimize(next = session.RunTurn(next));
  }
  run.SetLabel(std::string("one undo and one redo, ") +
               (session.Modified() ? "modified" : "unmodified"));
}
BENCHMARK(BM_UndoThenRedoTurnsOfFullPage)->Unit(benchmark::kMicrosecond);

void BM_IdleTurnInSession(benchmark::State& run) {
  BenchEditor editor;
  EditingSession session(editor.state, SessionOptions{});
  session.Begin();
  PassEnd next = PassEnd::PollPoint;
  for (auto _ : run) benchmark::DoNotOptimize(next = session.RunTurn(next));
}
BENCHMARK(BM_IdleTurnInSession);

// The same with the left button held on the page in picture mode and no picture file, both grid
// lines shown: every turn after the first is a pass cut short, which the session looks at too.
void BM_HeldPressOnMissingPictureInSession(benchmark::State& run) {
  BenchEditor editor;
  EditingSession session(editor.state, SessionOptions{});
  session.Begin();
  PassEnd next = PassEnd::PollPoint;
  editor.device.Keyboard().PushKey(
      {ExtendedKeyPrefix, ScanCode::F3, ExtendedKeyPrefix, ScanCode::F4});
  for (int key = 0; key < 2; ++key) next = session.RunTurn(next);
  editor.state.Documents.PictureMode = PictureStamping;
  editor.state.Documents.PictureButtonCount = 1;
  editor.state.Documents.FileName = "no-such-picture";
  editor.MouseTo(320, 240);
  editor.device.Mouse().Press(MouseButton::Left);
  for (auto _ : run) benchmark::DoNotOptimize(next = session.RunTurn(next));
}
BENCHMARK(BM_HeldPressOnMissingPictureInSession);

// One keeping: a new pair (the page, with the fingerprint of its bytes, and its colours), the
// note, one sync of the folder for the three, then the pair before removed. The two checkers
// take turns, so that every keeping writes.
void BM_KeepWorstPage(benchmark::State& run) {
  std::string folder = (std::filesystem::temp_directory_path() / "pagedit-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  std::array<std::vector<std::uint8_t>, 2> pages;
  PageSettings settings;
  for (int phase = 0; phase < 2; ++phase) {
    Surface screen;
    screen.initgraph();
    DrawCheckerPage(screen, phase);
    pages[phase].resize(std::size_t{ScreenWidth} * ScreenHeight);
    std::memcpy(pages[phase].data(), screen.Row(0), pages[phase].size());
    settings.Colours = ReadColours(screen);
  }
  {
    RecoveryFile kept(folder);
    std::string error;
    std::size_t turn = 0;
    for (auto _ : run)
      if (!kept.Write(pages[turn ^= 1], settings, "oldal", "", error))
        run.SkipWithError(error.c_str());
    kept.Remove();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KeepWorstPage)->Unit(benchmark::kMicrosecond);

// range(0) 1: the left button held on the page with the round brush, as one click of PA makes
// it, the pointer still; 0: idle. The passes of the click and of the press's first dab are run
// before the measure, which then sees every pass alike.
template <typename RunOnePass>
void StartPasses(BenchEditor& editor, benchmark::State& run, RunOnePass run_one_pass) {
  const bool held = run.range(0) == 1;
  if (held) {
    ClickPaintButton(editor.state);
    editor.MouseTo(320, 240);
    editor.device.Mouse().Press(MouseButton::Left);
  }
  for (int pass = 0; pass < 3; ++pass) run_one_pass();
  run.SetLabel(held ? "brush held" : "idle");
}

void BM_BarePass(benchmark::State& run) {
  BenchEditor editor;
  auto run_one_pass = [&editor] {
    if (editor.Pass() == PassEnd::LoopHead) RunLoopHead(editor.state);
  };
  StartPasses(editor, run, run_one_pass);
  for (auto _ : run) run_one_pass();
}
BENCHMARK(BM_BarePass)->Arg(0)->Arg(1);

void BM_PassInSession(benchmark::State& run) {
  BenchEditor editor;
  EditingSession session(editor.state, SessionOptions{});
  session.Begin();
  PassEnd next = PassEnd::PollPoint;
  auto run_one_pass = [&session, &next] { benchmark::DoNotOptimize(next = session.RunTurn(next)); };
  StartPasses(editor, run, run_one_pass);
  for (auto _ : run) run_one_pass();
}
BENCHMARK(BM_PassInSession)->Arg(0)->Arg(1);

}  // namespace
}  // namespace pagedit
