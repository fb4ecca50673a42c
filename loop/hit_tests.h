// The hit rectangles of the canvas, the toolbar buttons and the two margin strips, and the
// pass steps that test and clear them.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"

namespace pagedit {

struct HitRectangle {
  std::int16_t X1, Y1, X2, Y2;
};

// The canvas follows the screen size: (12, 34)-(getmaxx - 4, getmaxy - 34).
HitRectangle CanvasRectangle(const Surface& screen);

void TestCanvas(EditorState& state);
void TestToolbar(EditorState& state);
void ClearClickStates(EditorState& state);
// The eight button states only; the strips keep theirs.
void ClearButtonStates(EditorState& state);
// With the Pointer over no button, the left releases counted so far are dropped.
void ForgetReleasesOffTheButtons(EditorState& state);
void ResetTool(EditorState& state);

}  // namespace pagedit
