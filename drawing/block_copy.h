// Block selection with the right button and paste with Ctrl+V, on the character grid.
#pragma once

#include "editor/editor_state.h"

namespace pagedit {

void CaptureBlock(EditorState& state);
void StartSelection(EditorState& state);
void UpdatePointerCell(EditorState& state);
void DrawSelectionFrame(EditorState& state);
void PasteBlock(EditorState& state);

}  // namespace pagedit
