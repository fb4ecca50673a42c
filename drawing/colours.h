// Colours, the grid lines and the pulsing mark of the text cursor, with the function keys
// F1 to F10 that set them.
#pragma once

#include "editor/editor_state.h"

namespace pagedit {

void AdvancePulse(EditorState& state);
void DrawCursorMark(EditorState& state);

// F1 to F10 by KeyCode; true when the key event ends here (F3 to F10).
bool HandleFunctionKey(EditorState& state);

}  // namespace pagedit
