// Backspace and the insert/overwrite switch: deleting is done on the pixels, as typing is.
#pragma once

#include "editor/editor_state.h"

namespace pagedit {

void DeleteBack(EditorState& state);
void ShiftRowLeft(EditorState& state);
void ToggleInsertMode(EditorState& state);

}  // namespace pagedit
