#include "text/typing.h"

namespace pagedit {

void PlaceCursorAtPointer(EditorState&) {}

void NewLine(EditorState& state) {
  TextCursorRecord& cursor = state.TextCursor;
  cursor.Y = static_cast<std::int16_t>(cursor.Y + 10);
  cursor.LineStartX = cursor.X = static_cast<std::int16_t>(state.LeftMargin + 5);
  cursor.Column = -1;
}

void KeepCursorOnPage(EditorState& state) {
  if (state.TextCursor.Y > 443) state.TextCursor.Y = 443;
}

void RunTypingSteps(EditorState&) {}
void WrapLine(EditorState&) {}
void BreakAtLimit(EditorState&) {}
void TypeCharacter(EditorState&) {}
void FillCell(EditorState&) {}
void ShiftRowRight(EditorState&) {}

}  // namespace pagedit
