#include "text/deleting.h"

namespace pagedit {

void DeleteBack(EditorState&) {}
void ShiftRowLeft(EditorState&) {}

void ToggleInsertMode(EditorState& state) {
  state.KeyHandled = true;
  state.InsertMode = state.InsertMode == 0 ? 1 : 0;
}

}  // namespace pagedit
