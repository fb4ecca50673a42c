// The text cursor on the character grid and typing into it: the click that places the cursor,
// the cursor keys, Enter, the right-margin wrap, the column limit and the typing step.
#pragma once

#include "shell/editor_state.h"

namespace pagedit {

void PlaceCursorAtPointer(EditorState& state);
void NewLine(EditorState& state);
// Every key event that reaches them: the row kept on the page (Y at most 443).
void KeepCursorOnPage(EditorState& state);
// Steps of the key event after the command keys: wrap, limit break, typing (Backspace included).
void RunTypingSteps(EditorState& state);
void WrapLine(EditorState& state);
void BreakAtLimit(EditorState& state);
void TypeCharacter(EditorState& state);
void FillCell(EditorState& state);
void ShiftRowRight(EditorState& state);

}  // namespace pagedit
