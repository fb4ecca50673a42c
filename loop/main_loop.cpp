#include "loop/main_loop.h"

#include "documents/document_commands.h"
#include "documents/picture_stamp.h"
#include "drawing/block_copy.h"
#include "drawing/colours.h"
#include "drawing/paint_tools.h"
#include "editor/pointer.h"
#include "loop/hit_tests.h"
#include "loop/key_table.h"
#include "loop/overlay_phase.h"
#include "text/margins.h"
#include "text/text_flow.h"
#include "text/typing.h"

namespace pagedit {
namespace {

void RunCanvasSteps(EditorState& state) {
  CaptureBlock(state);
  if (state.Paint.ToolMode != TextTool) ToolStep(state);
  StartSelection(state);
  if (state.Hits.CanvasState == HitBothButtons) ResetTool(state);
  if (state.Hits.CanvasState == HitOutside) TestToolbar(state);
  ForgetReleasesOffTheButtons(state);
  DragMargins(state);
  if (state.Hits.CanvasState == HitInside) ClearClickStates(state);
  // A button's click acts in its own pass only, also while the right button is held on the
  // canvas after it; the strips keep their states there.
  if (state.Hits.CanvasState == HitRightButton || state.Hits.CanvasState == HitBothButtons)
    ClearButtonStates(state);
}

// A left press on the canvas places the text cursor or stamps a picture. False when the pass
// ends early.
bool RunLeftPress(EditorState& state) {
  if (state.Hits.CanvasState != HitLeftButton) {
    EndPicturePress(state);
    return true;
  }
  if (state.Documents.PictureMode == PictureOff && state.Paint.ToolMode == TextTool)
    PlaceCursorAtPointer(state);
  if (state.Documents.PictureMode == PictureStamping && !StampPicture(state)) return false;
  ClearClickStates(state);
  return true;
}

// The toolbar commands clicked in this pass, in their order. False when the pass ends early.
bool RunToolbarCommands(EditorState& state) {
  if (state.Hits.PaintButtonState == HitClicked) ClickPaintButton(state);
  if (state.Hits.PictureButtonState == HitClicked) ClickPictureButton(state);
  if (state.Hits.FlowButtonState == HitClicked) ClickFlowButton(state);
  if (state.Hits.NewButtonState == HitClicked) NewPage(state);
  if (state.Hits.LoadButtonState == HitClicked && !LoadVrn(state)) return false;
  if (state.Hits.RpgButtonState == HitClicked && !LoadRpg(state)) return false;
  if (state.Hits.SaveButtonState == HitClicked) SaveVrn(state);
  if (state.Hits.NameFieldState == HitClicked) EditFileName(state);
  return true;
}

void RunPerPassUpdates(EditorState& state) {
  AdvancePulse(state);
  if (state.Text.FlowMode == FlowToNextLine || state.Text.FlowMode == FlowAroundInk)
    FlowStep(state);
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
  state.Text.MarginGuide = NoMarginGuide;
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
