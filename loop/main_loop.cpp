#include "loop/main_loop.h"

#include "documents/document_commands.h"
#include "documents/picture_stamp.h"
#include "drawing/block_copy.h"
#include "drawing/colours.h"
#include "loop/overlay_phase.h"
#include "drawing/paint_tools.h"
#include "loop/key_table.h"
#include "editor/pointer.h"
#include "loop/hit_tests.h"
#include "text/margins.h"
#include "text/text_flow.h"
#include "text/typing.h"

namespace pagedit {
namespace {

void RunCanvasSteps(EditorState& state) {
  CaptureBlock(state);
  if (state.ToolMode != 0) ToolStep(state);
  StartSelection(state);
  if (state.CanvasState == 4) ResetTool(state);
  if (state.CanvasState == 0) TestToolbar(state);
  ForgetReleasesOffTheButtons(state);
  DragMargins(state);
  if (state.CanvasState == 1) ClearClickStates(state);
  // A button's click acts in its own pass only, also while the right button is held on the
  // canvas after it; the strips keep their states there.
  if (state.CanvasState == 3 || state.CanvasState == 4) ClearButtonStates(state);
}

// A left press on the canvas places the text cursor or stamps a picture. False when the pass
// ends early.
bool RunLeftPress(EditorState& state) {
  if (state.CanvasState != 2) return true;
  if (state.PictureMode == 0 && state.ToolMode == 0) PlaceCursorAtPointer(state);
  if (state.PictureMode == 1 && !StampPicture(state)) return false;
  ClearClickStates(state);
  return true;
}

// The toolbar commands clicked in this pass, in their order. False when the pass ends early.
bool RunToolbarCommands(EditorState& state) {
  if (state.PaintButtonState == 2) ClickPaintButton(state);
  if (state.PictureButtonState == 2) ClickPictureButton(state);
  if (state.FlowButtonState == 2) ClickFlowButton(state);
  if (state.NewButtonState == 2) NewPage(state);
  if (state.LoadButtonState == 2 && !LoadVrn(state)) return false;
  if (state.RpgButtonState == 2 && !LoadRpg(state)) return false;
  if (state.SaveButtonState == 2) SaveVrn(state);
  if (state.NameFieldState == 2) EditFileName(state);
  return true;
}

void RunPerPassUpdates(EditorState& state) {
  AdvancePulse(state);
  if (state.FlowMode == 1 || state.FlowMode == 2) FlowStep(state);
  UpdateEllipseRadii(state);
  UpdatePointerCell(state);
}

}  // namespace

void RunLoopHead(EditorState& state) {
  DrawPointer(state);
  NormaliseColumn(state);
}

PassEnd RunPass(EditorState& state) {
  PollPointer(state);
  state.MarginGuide = 0;
  TestCanvas(state);
  RunCanvasSteps(state);
  if (!RunLeftPress(state) || !RunToolbarCommands(state)) return PassEnd::LoopHead;
  RunPerPassUpdates(state);
  RunOverlayPhase(state);
  if (!state.device.KeyAvailable()) return PassEnd::PollPoint;
  return DispatchKey(state);
}

int MainLoop(EditorState& state) {
  PassEnd next = PassEnd::LoopHead;
  for (;;) {
    if (next == PassEnd::LoopHead) RunLoopHead(state);
    state.device.AtPollPoint();
    next = RunPass(state);
    if (next == PassEnd::EndProgram) return 0;
  }
}

}  // namespace pagedit
