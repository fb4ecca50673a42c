// The paint tools of the PA button: round and square brushes, line, rectangle and ellipse, and
// the brush size keys.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"

namespace pagedit {

void ToolStep(EditorState& state);
void ClickPaintButton(EditorState& state);
// The eight brush keys by KeyCode; other keys change nothing.
void AdjustBrush(EditorState& state);
bool IsBrushSizeKey(std::uint8_t code);
void KeepBrushInRange(EditorState& state);
void UpdateEllipseRadii(EditorState& state);
void DrawToolPreview(EditorState& state);

}  // namespace pagedit
