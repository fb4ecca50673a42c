// The text cursor on the character grid and typing into it: the click that places the cursor,
// the cursor keys, Enter, the right-margin wrap, the column limit and the typing step.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"
#include "editor/grid_geometry.h"
#include "editor/home_values.h"
#include "editor/text_lines.h"

namespace pagedit {

// The cursor fields are 16-bit numbers and wrap as such.
inline void Advance(std::int16_t& field, int amount) {
  field = static_cast<std::int16_t>(field + amount);
}

// The colour of typed glyphs on the page: DrawColour has no bounds and is drawn by its low four
// bits, so pixels are compared with that.
inline int GlyphColour(const EditorState& state) { return ColourAsDrawn(state.Colours.DrawColour); }

void PlaceCursorAtPointer(EditorState& state);
// Enter, and every wrap, break and flow jump: the start of the next row, Column -1 (a line
// just begun).
void NewLine(EditorState& state);
// Every key event that reaches them: the row kept on the page (Y at most 443).
void KeepCursorOnPage(EditorState& state);
// Steps of the key event after the command keys: wrap, limit break, typing (Backspace included).
void RunTypingSteps(EditorState& state);
// A line just begun (Column below 1) starts at LineStartX with Column 1: at the loop head, and
// after a flow jump, which begins its line outside a key event.
void NormaliseColumn(EditorState& state);
void WrapLine(EditorState& state);
void BreakAtLimit(EditorState& state);
void TypeCharacter(EditorState& state);
void FillCell(EditorState& state);
void ShiftRowRight(EditorState& state);
// Pixels x1..x2 of the cursor row's band (Y - 1 .. Y + 8, the bands tile the page) moved to
// start at to_x, every pixel alike: glyphs, graphics and grid lines.
void MoveBandSpan(EditorState& state, int x1, int x2, int to_x);

}  // namespace pagedit
