// The paint tools of the PA button, as the loop drives them: the table of the tools in PA order,
// the tool step of each pass, the PA click, the preview and the brush size keys. Each tool is one
// unit in drawing/tools/.
#pragma once

#include <cstdint>

#include "editor/editor_state.h"
#include "editor/paint_tool.h"

namespace pagedit {

// Text mode, round brush, square brush, line, rectangle, ellipse: what the PA button steps
// through, and the table the editor's state is made with.
extern const PaintToolTable PaintToolsInCycle;
// The tool's row in the table, the ToolMode that makes it current.
std::int16_t ToolModeOf(const PaintTool& tool);

void ToolStep(EditorState& state);
void ClickPaintButton(EditorState& state);
// The eight brush keys by KeyCode; other keys change nothing.
void AdjustBrush(EditorState& state);
bool IsBrushSizeKey(std::uint8_t code);
void KeepBrushInRange(EditorState& state);
// The ellipse tool's radii (drawing/tools/ellipse_tool.cpp), every pass whatever the tool.
void UpdateEllipseRadii(EditorState& state);
void DrawToolPreview(EditorState& state);

}  // namespace pagedit
