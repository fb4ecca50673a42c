// The line: dragged out from the anchor of its first press to the Pointer, drawn three pixels
// thick on the release, and blinking as the preview before it.
#pragma once

#include "editor/paint_tool.h"

namespace pagedit {

extern const PaintTool LineTool;

}  // namespace pagedit
