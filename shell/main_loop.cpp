/*
 * Runs the editor as repeated passes. Each pass polls the Pointer, runs the canvas and overlay
 * steps and then takes a key if one waits. DispatchKey erases the Pointer, so its LoopHead result
 * makes the loop draw it again, while a pass without a key returns to the poll point directly.
 */
#include "shell/main_loop.h"

#include "drawing/overlays.h"
#include "shell/pointer.h"
#include "shell/toolbar.h"

namespace pagedit {
namespace {

constexpr std::uint8_t EscKey = 27;

void NormaliseColumn(EditorState& state) {
  if (state.TextCursor.Column < 1) {
    state.TextCursor.Column = 1;
    state.TextCursor.X = state.TextCursor.LineStartX;
  }
}

void RunCanvasSteps(EditorState& state) {
  // CanvasState is read afresh by each test, so a state set by one step counts in the next.
  if (state.CanvasState == 4) ResetTool(state);
  if (state.CanvasState == 0) TestToolbar(state);
  if (state.CanvasState == 1 || state.CanvasState == 2) ClearClickStates(state);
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
  RunOverlayPhase(state);
  if (!state.device.KeyAvailable()) return PassEnd::PollPoint;
  return DispatchKey(state);
}

PassEnd DispatchKey(EditorState& state) {
  // Up arrives as 0 then 72 and becomes 200.
  state.KeyCode = state.device.ReadKeyByte();
  state.KeyHandled = false;
  // A key without a character: its scan code plus 128, kept in 8 bits.
  if (state.KeyCode == 0) state.KeyCode = static_cast<std::uint8_t>(state.device.ReadKeyByte() + 128);
  ErasePointer(state);
  return state.KeyCode == EscKey ? PassEnd::EndProgram : PassEnd::LoopHead;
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
