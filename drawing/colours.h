// Colours, the grid lines and the pulsing mark of the text cursor, with the function keys
// F1 to F10 that set them.
#pragma once

#include "shell/editor_state.h"

namespace pagedit {

void DrawHorizontalGrid(EditorState& state);
void DrawVerticalGrid(EditorState& state);
// Each grid set whose state is 1 drawn once, by XOR: before and after a step that reads or
// changes the page, so the lines are neither stored nor lost.
void DrawShownGrids(EditorState& state);
void AdvancePulse(EditorState& state);
void DrawCursorMark(EditorState& state);

// F1 to F10 by KeyCode; true when the key event ends here (F3 to F10).
bool HandleFunctionKey(EditorState& state);

}  // namespace pagedit
