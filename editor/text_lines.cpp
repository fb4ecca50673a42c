/*
 * Puts the text cursor at its home; LineStartX must be set before X, which copies it.
 */
#include "editor/text_lines.h"

namespace pagedit {

void SendCursorHome(EditorState& state) {
  TextCursorRecord& cursor = state.Text.TextCursor;
  cursor.LineStartX = LineStart(state);
  cursor.Y = FirstRowY;
  cursor.Column = 0;
  cursor.X = cursor.LineStartX;
  state.Text.ColumnLimit = HomeColumnLimit;
}

}  // namespace pagedit
