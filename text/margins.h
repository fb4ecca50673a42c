// The two margins, their markers on the frame strips, the drags that move them and the guide
// lines that show them across the page.
#pragma once

#include "editor/editor_state.h"
#include "editor/overlay_half.h"

namespace pagedit {

// The pass step: the left drag, then the right one, each while its strip is pressed.
void DragMargins(EditorState& state);
void DragLeftMargin(EditorState& state);
void DragRightMargin(EditorState& state);
// Both halves of the overlay phase: showing draws in one order, removing in the other.
void DrawMarginGuides(EditorState& state, OverlayHalf half);

}  // namespace pagedit
