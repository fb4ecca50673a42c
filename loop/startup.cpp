/*
 * Starts the graphics surface, fills the state with its first values and hands over to the main
 * loop, turning however the run ends into an exit code. The surface has to start first, since the
 * first values include drawing on it.
 */
#include "loop/startup.h"

#include "editor/frame.h"
#include "editor/home_values.h"
#include "editor/pointer.h"
#include "editor/text_lines.h"
#include "loop/main_loop.h"
#include "pc/program_exit.h"

namespace pagedit {
namespace {

// A start position beyond the screen, which InitPointer replaces by the screen's centre.
constexpr std::int16_t OffScreenStart = 700;

bool InitGraphics(Surface& screen) {
  screen.initgraph();
  // The start call returns nothing itself; graphresult gives its outcome, and 0 means it worked.
  return screen.graphresult() == 0;
}

void GiveFirstValues(EditorState& state, const StartupOptions& options) {
  const ScreenRectangle& range = StartMouseRange;
  InitPointer(state, range.X1, range.Y1, range.X2, range.Y2, OffScreenStart, OffScreenStart,
              options.SpriteFile);
  state.screen.setbkcolor(HomeBackground);
  state.screen.setcolor(LIGHTGREEN);
  state.Paint.PaintCycle = TextPaintCycle;
  state.Text.LeftMargin = HomeLeftMargin;
  state.Text.RightMargin = HomeRightMargin;
  DrawFrame(state);
  SendCursorHome(state);
  state.screen.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  state.Colours.PulseMax = HomePulseMax;
  state.Colours.DrawColour = HomeDrawColour;
  state.Colours.GridColour = HomeGridColour;
  state.Colours.HorizontalGridState = GridHidden;
  state.Colours.VerticalGridState = GridHidden;
  state.Text.FlowMode = FlowOff;
  state.Text.FlowButtonCount = HomeFlowButtonCount;
  state.Paint.BrushWidth = HomeBrushSize;
  state.Paint.BrushHeight = HomeBrushSize;
}

}  // namespace

bool StartUp(EditorState& state, const StartupOptions& options) {
  if (!InitGraphics(state.screen)) return false;
  GiveFirstValues(state, options);
  return true;
}

int RunEditor(EditorState& state, const StartupOptions& options) {
  try {
    // Exit code 1 stands for a surface that did not start; no first values are set and the loop is
    // not entered.
    if (!StartUp(state, options)) return 1;
    return MainLoop(state);
  } catch (const ProgramExit& exit) {
    // The try spans the start-up as well as the loop, so a ProgramExit thrown from either ends
    // here and its code is returned.
    return exit.Code;
  }
}

}  // namespace pagedit
