// The overlay phase of every pass: everything that blinks is drawn by XOR, shown for one wait
// and drawn again to take it off. Its two waits pace the main loop.
#pragma once

#include "editor/editor_state.h"
#include "editor/overlay_half.h"

namespace pagedit {

void RunOverlayPhase(EditorState& state);
void DrawOverlays(EditorState& state, OverlayHalf half);

}  // namespace pagedit
