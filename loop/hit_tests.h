// The hit tests of the canvas, the toolbar buttons and the two margin strips, and the pass
// steps that test and clear their states.
#pragma once

#include "editor/editor_state.h"
#include "editor/toolbar_layout.h"

namespace pagedit {

// The canvas follows the screen size: (12, 34)-(getmaxx - 4, getmaxy - 34).
ScreenRectangle CanvasRectangle(const Surface& screen);

void TestCanvas(EditorState& state);
void TestToolbar(EditorState& state);
void ClearClickStates(EditorState& state);
// The eight button states only; the strips keep theirs.
void ClearButtonStates(EditorState& state);
// With the Pointer over no button, the left releases counted so far are dropped.
void ForgetReleasesOffTheButtons(EditorState& state);
void ResetTool(EditorState& state);

}  // namespace pagedit
