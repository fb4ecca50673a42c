// The overlay phase of every pass: everything that blinks is drawn by XOR, shown for one wait
// and drawn again to take it off. Its two waits pace the main loop.
#pragma once

#include "shell/editor_state.h"

namespace pagedit {

// The two calls of a pass draw the same figures; some draw them in the opposite order.
enum class OverlayHalf { Showing, Removing };

void RunOverlayPhase(EditorState& state);
void DrawOverlays(EditorState& state, OverlayHalf half);

}  // namespace pagedit
