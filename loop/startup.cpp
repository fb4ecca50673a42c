#include "loop/startup.h"

#include "platform/program_exit.h"
#include "editor/frame.h"
#include "loop/main_loop.h"
#include "editor/pointer.h"

namespace pagedit {
namespace {

bool InitGraphics(Surface& screen) {
  screen.initgraph();
  return screen.graphresult() == 0;
}

void GiveFirstValues(EditorState& state, const StartupOptions& options) {
  InitPointer(state, 0, 0, 640, 480, 700, 700, options.SpriteFile);
  state.TextCursor.LineStartX = 13;
  state.TextCursor.Y = 33;
  state.screen.setbkcolor(LIGHTGRAY);
  state.screen.setcolor(LIGHTGREEN);
  state.PaintCycle = 1;
  state.LeftMargin = 8;
  state.RightMargin = 624;
  DrawFrame(state);
  state.TextCursor.Column = 0;
  state.ColumnLimit = 78;
  state.screen.setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  state.PulseMax = 12;
  state.DrawColour = LIGHTRED;
  state.GridColour = LIGHTRED;
  state.HorizontalGridState = GridHidden;
  state.VerticalGridState = GridHidden;
  state.FlowMode = FlowOff;
  state.FlowButtonCount = 1;
  state.BrushWidth = 19;
  state.BrushHeight = 19;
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
