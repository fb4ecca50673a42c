// The grid lines that outline the character cells. They are never part of the page: every step
// that reads or changes the page takes the shown ones off first and draws them again after.
#pragma once

#include "editor/editor_state.h"

namespace pagedit {

void DrawHorizontalGrid(EditorState& state);
void DrawVerticalGrid(EditorState& state);
// Each grid set whose state is 1 drawn once, by XOR: before and after a step that reads or
// changes the page, so the lines are neither stored nor lost.
void DrawShownGrids(EditorState& state);

}  // namespace pagedit
