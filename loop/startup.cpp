#include "loop/startup.h"

#include "editor/frame.h"
#include "editor/home_values.h"
#include "editor/pointer.h"
#include "loop/main_loop.h"
#include "pc/program_exit.h"

namespace pagedit {
namespace {

// A start position beyond the screen, which InitPointer replaces by the screen's centre.
constexpr std::int16_t OffScreenStart = 700;

bool InitGraphics(Surface& screen) {
  screen.initgraph();
  return screen.graphresult() == 0;
}

void GiveFirstValues(EditorState& state, const StartupOptions& options) {
  const ScreenRectangle& range = StartMouseRange;
  InitPointer(state, range.X1, range.Y1, range.X2, range.Y2, OffScreenStart, OffScreenStart, options.SpriteFile);
  state.TextCursor.LineStartX = HomeLineStartX;
  state.TextCursor.Y = FirstRowY;
  state.screen.setbkcolor(HomeBackground);
  state.screen.setcolor(LIGHTGREEN);
  state.PaintCycle = TextPaintCycle;
  state.LeftMargin = HomeLeftMargin;
  state.RightMargin = HomeRightMargin;
  DrawFrame(state);
  state.TextCursor.Column = 0;
  state.ColumnLimit = HomeColumnLimit;
  state.screen.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  state.PulseMax = HomePulseMax;
  state.DrawColour = HomeDrawColour;
  state.GridColour = HomeGridColour;
  state.HorizontalGridState = GridHidden;
  state.VerticalGridState = GridHidden;
  state.FlowMode = FlowOff;
  state.FlowButtonCount = HomeFlowButtonCount;
  state.BrushWidth = HomeBrushSize;
  state.BrushHeight = HomeBrushSize;
  state.TextCursor.X = state.TextCursor.LineStartX;
}

}  // namespace

bool StartUp(EditorState& state, const StartupOptions& options) {
  if (!InitGraphics(state.screen)) return false;
  GiveFirstValues(state, options);
  return true;
}

int RunEditor(EditorState& state, const StartupOptions& options) {
  try {
    if (!StartUp(state, options)) return 1;
    return MainLoop(state);
  } catch (const ProgramExit& exit) {
    return exit.Code;
  }
}

}  // namespace pagedit
