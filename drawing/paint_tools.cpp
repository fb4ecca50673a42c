#include "drawing/paint_tools.h"

#include <algorithm>
#include <cstdlib>

namespace pagedit {

void ToolStep(EditorState&) {}
void ClickPaintButton(EditorState&) {}
bool AdjustBrush(EditorState&) { return false; }

void KeepBrushInRange(EditorState& state) {
  state.BrushWidth = std::clamp<std::int16_t>(state.BrushWidth, 1, 300);
  state.BrushHeight = std::clamp<std::int16_t>(state.BrushHeight, 1, 300);
}

// The ellipse drawn on the release has the radii of the last preview, taken a pass before.
void UpdateEllipseRadii(EditorState& state) {
  state.EllipseRadiusX = static_cast<std::int16_t>(std::abs(state.PointerX - state.AnchorX));
  state.EllipseRadiusY = static_cast<std::int16_t>(std::abs(state.PointerY - state.AnchorY));
}

void DrawToolPreview(EditorState&) {}

}  // namespace pagedit
