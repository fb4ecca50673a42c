#include "drawing/overlays.h"

namespace pagedit {
namespace {

constexpr int InsertModeShowTime = 10, OverwriteModeShowTime = 30, HiddenTime = 10;

}  // namespace

// The blinking figures (tool previews, margin guides, selection frame, cursor mark) join here;
// each must leave the page exactly as it was when drawn twice in the same state.
void DrawOverlays(EditorState&) {}

void RunOverlayPhase(EditorState& state) {
  DrawOverlays(state);
  state.device.WaitMilliseconds(state.InsertMode == 0 ? InsertModeShowTime : OverwriteModeShowTime);
  DrawOverlays(state);
  state.device.WaitMilliseconds(HiddenTime);
}

}  // namespace pagedit
